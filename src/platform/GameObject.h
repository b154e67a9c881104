/*
 * Holds a scene object's identity, activation state, transform and components, and answers typed
 * searches over them. Both ways of adding a component end in the private Attach, which links it to
 * this object and, on a live active object, wakes it. The searches share GetComponent's rule:
 * destroyed components are skipped and a match is made by dynamic_cast, so T may be a base class.
 * Activation is a flag of the object's own plus a cached result for the hierarchy, and the
 * downward searches use that result to prune.
 */
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Component.h"
#include "ComponentGroups.h"
#include "ObjectTag.h"
#include "Transform.h"

namespace nw {

class Engine;
class Scene;

/// A scene object: name, tag, layer, activation, a transform and the components it owns.
class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    GameObject(Engine& engine, Scene& scene, std::string name);
    // Attached components keep the address of transform_ and of this object, so neither may be
    // copied elsewhere.
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    std::string name;
    ObjectTag tag;
    int layer = 0;

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    Engine& GetEngine() const { return *engine_; }
    Scene& GetScene() const { return *scene_; }

    bool ActiveSelf() const { return activeSelf_; }
    // Turns false as soon as destroyed_ is set, even while the cached flag is still true.
    bool ActiveInHierarchy() const { return activeInHierarchy_ && !destroyed_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }

    bool IsDestroyed() const { return destroyed_; }
    // Expires when the last shared owner lets go, not when destroyed_ is set. It is empty if no
    // shared_ptr owns the object.
    std::weak_ptr<const void> LifeToken() const { return weak_from_this(); }

    /// Adds a component; on a live, active object its on-creation and enable steps run at once. The
    /// hooks T overrides decide which per-frame lists it joins.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = ComponentGroups::Make<T>(&detail::GroupsOf(*engine_), std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    /// Adds a component made by type name (TypeRegistry::CreateComponent).
    Component& AttachComponent(std::shared_ptr<Component> component) { return Attach(std::move(component)); }

    // The first match in attach order wins, or null if there is none. A disabled component is
    // still found.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (c->IsDestroyed()) continue;
            if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_) {
            if (c->IsDestroyed()) continue;
            if (auto* typed = dynamic_cast<T*>(c.get())) found.push_back(typed);
        }
        return found;
    }
    /// Searches this object and its descendants, depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        // Stopping here drops the whole subtree, which loses nothing: descendants of an inactive
        // object are inactive as well.
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (Transform* child : transform_.Children()) {
            if (T* found = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren<T>(found, includeInactive);
        return found;
    }
    // Starts at this object, then climbs. Unlike the downward searches it does not skip inactive
    // objects.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t != nullptr; t = t->Parent()) {
            if (T* found = t->GetGameObject().GetComponent<T>()) return found;
        }
        return nullptr;
    }
    // May still contain destroyed components, so callers check IsDestroyed themselves.
    const std::vector<std::shared_ptr<Component>>& Components() const { return components_; }

    /// Path of names from the scene root, "Parent/Child".
    std::string Path() const;

private:
    friend class Engine;
    friend class Transform;
    friend class Component;

    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        // Parent before children, the same order GetComponentInChildren searches in, appended to
        // one shared vector.
        for (T* c : GetComponents<T>()) found.push_back(c);
        for (Transform* child : transform_.Children()) {
            child->GetGameObject().CollectInChildren<T>(found, includeInactive);
        }
    }

    Component& Attach(std::shared_ptr<Component> component);
    void OnParentChanged();
    void RefreshHierarchy(std::vector<GameObject*>& changed);

    // Neither the engine nor the scene is owned here.
    Engine* engine_;
    Scene* scene_;
    Transform transform_;
    // Kept in attach order, which decides what GetComponent returns when several match.
    std::vector<std::shared_ptr<Component>> components_;
    // The object's own switch. It stays true when only a parent is inactive.
    bool activeSelf_ = true;
    // Cached: activeSelf_ and the parent's cached flag. RefreshHierarchy must run after either one
    // changes.
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool live_ = false;  // false while a scene or template is still being built
};

}  // namespace nw
