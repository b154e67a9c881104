#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Component.h"
#include "platform/FieldVisitor.h"

namespace nw {

/// A non-owning handle to a scene object or component. It reads as empty once the target is
/// destroyed (immediately on Destroy, before the memory goes away at the end of the frame).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    explicit Ref(const std::shared_ptr<T>& target) : life_(target), target_(target.get()) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : life_(other.life_), target_(other.target_) {}
    /// From a target and the token that expires with it.
    Ref(std::weak_ptr<const void> life, T* target) : life_(std::move(life)), target_(target) {}
    /// From a target known to be alive and owned by the scene.
    Ref(T* target) {
        if (target != nullptr) {
            life_ = target->LifeToken();
            target_ = target;
        }
    }

    T* Get() const {
        if (target_ == nullptr || life_.expired() || target_->IsDestroyed()) return nullptr;
        return target_;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    /// True when a target was assigned, alive or not: a cheap test for hot paths that check liveness
    /// later, where they use the target.
    bool WasAssigned() const { return target_ != nullptr; }
    /// True when this handle was made for `target`, alive or not.
    bool Refers(const void* target) const {
        return target_ != nullptr && static_cast<const void*>(target_) == target;
    }
    void Reset() {
        life_.reset();
        target_ = nullptr;
    }

    /// Compares targets; two empty handles are equal.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(Get()) == static_cast<const void*>(other.Get());
    }
    bool operator==(const T* other) const { return Get() == other; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    template <class U>
    friend class Ref;

    std::weak_ptr<const void> life_;
    T* target_ = nullptr;
};

class GameObject;

/// A reference field that a loader points at a scene object (or one of its components).
class ObjectReference : public ReferenceField {
public:
    /// Points the field at `target`, or at its `index`-th component of the field's type.
    virtual bool Assign(GameObject& target, int index, std::string& error) = 0;
    /// What Assign was given: the object, and `index` set to which of its components of the field's
    /// type is meant (0 for an object or a transform). Null when the field is empty.
    virtual GameObject* Target(int& index) const = 0;
};

namespace detail {
std::weak_ptr<const void> LifeOf(GameObject& object);
Transform& TransformOf(GameObject& object);
std::vector<Component*> ComponentsOf(GameObject& object);
std::string NameOf(GameObject& object);
GameObject& GameObjectOf(Transform& transform);

template <class T>
class RefReference final : public ObjectReference {
public:
    explicit RefReference(Ref<T>& ref) : ref_(ref) {}
    bool IsEmpty() const override { return !ref_; }
    void Clear() override { ref_.Reset(); }
    bool Assign(GameObject& target, int index, std::string& error) override {
        if constexpr (std::is_same_v<T, GameObject>) {
            ref_ = Ref<T>(LifeOf(target), &target);
            return true;
        } else if constexpr (std::is_same_v<T, Transform>) {
            ref_ = Ref<T>(LifeOf(target), &TransformOf(target));
            return true;
        } else {
            int seen = 0;
            for (Component* component : ComponentsOf(target)) {
                if (auto* typed = dynamic_cast<T*>(component)) {
                    if (seen++ == index) {
                        ref_ = Ref<T>(component->LifeToken(), typed);
                        return true;
                    }
                }
            }
            std::string typeName = "the referenced type";
            if constexpr (requires { T::kTypeName; }) typeName = std::string(T::kTypeName);
            error = "object '" + NameOf(target) + "' has no " + typeName +
                    (index > 0 ? " number " + std::to_string(index) : std::string());
            return false;
        }
    }
    GameObject* Target(int& index) const override {
        index = 0;
        T* target = ref_.Get();
        if (target == nullptr) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) {
            return target;
        } else if constexpr (std::is_same_v<T, Transform>) {
            return &GameObjectOf(*target);
        } else {
            GameObject& object = target->GetGameObject();
            for (Component* component : ComponentsOf(object)) {
                if (component == target) break;
                if (dynamic_cast<T*>(component) != nullptr) ++index;
            }
            return &object;
        }
    }

private:
    Ref<T>& ref_;
};
}  // namespace detail

template <class T>
void VisitField(FieldVisitor& visitor, std::string_view name, Ref<T>& field, const FieldLimits& /*limits*/) {
    detail::RefReference<T> reference(field);
    visitor.Reference(name, reference);
}

}  // namespace nw
