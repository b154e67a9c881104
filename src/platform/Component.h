#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "Task.h"

namespace nw {

class Collider;
class ComponentGroup;
class ComponentGroups;
class Engine;
class FieldVisitor;
class GameObject;
class Transform;
struct ComponentType;

namespace detail {
struct HookAccess;
}  // namespace detail

/// The hooks the engine runs every frame or fixed step, over lists of the components that use them.
enum class FrameHook { Update, LateUpdate, FixedUpdate };
inline constexpr int kFrameHookCount = 3;

/// Declares a component's type name (used in scene files and diagnostics). The engine's per-type
/// passes may reach hooks declared private.
#define NW_COMPONENT(TypeName_)                               \
public:                                                       \
    static constexpr std::string_view kTypeName = #TypeName_; \
    std::string_view TypeName() const override {              \
        return kTypeName;                                     \
    }                                                         \
                                                              \
private:                                                      \
    friend struct ::nw::detail::HookAccess;

/// Behaviour attached to a scene object. The engine calls the hooks; the object owns the component.
class Component : public std::enable_shared_from_this<Component> {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    virtual std::string_view TypeName() const = 0;
    /// Lower runs first among on-creation steps of one load.
    virtual int ExecutionOrder() const { return 0; }
    /// The designer-set fields, in declaration order.
    virtual void VisitFields(FieldVisitor& /*visitor*/) {}
    /// A scene-wide manager's slot in its engine's ManagerRegistry; -1 for every other component.
    virtual std::ptrdiff_t ManagerSlot() const { return -1; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    // The engine runs a per-frame hook only for types that override it, as seen when the component is
    // created; an override may call these base versions, which do nothing.
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    /// A touch went down on this object's collider.
    virtual void OnTapDown() {}
    /// A touch went down and was released on this object's collider.
    virtual void OnTap() {}
    /// An animation clip of this object reached an event of that name.
    virtual void OnAnimationEvent(std::string_view /*eventName*/) {}
    /// Another collider entered or left one of this object's trigger colliders (or the reverse).
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnDestroy() {}

    GameObject& GetGameObject() const { return *gameObject_; }
    Transform& GetTransform() const { return *transform_; }
    Engine& GetEngine() const { return *engine_; }

    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool IsDestroyed() const { return destroyed_; }
    std::weak_ptr<const void> LifeToken() const { return weak_from_this(); }

    /// Runs the task's first stretch now; later stretches follow its awaits. The task stops when this
    /// component is destroyed or its object deactivated.
    Coroutine StartCoroutine(Task task);
    void StopCoroutine(const Coroutine& coroutine);
    void StopAllCoroutines();

private:
    friend class GameObject;
    friend class Engine;
    friend class ComponentGroup;
    friend class ComponentGroups;

    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    bool enabledCalled_ = false;      // OnEnable ran and OnDisable has not yet
    Transform* transform_ = nullptr;  // the owner's transform, kept here for the hot paths
    Engine* engine_ = nullptr;        // the owner's engine, likewise
    GameObject* gameObject_ = nullptr;
    const ComponentType* type_ = nullptr;           // set when created by type; which hooks it uses
    ComponentGroup* group_ = nullptr;               // its type's group in the owner's engine
    int hookSlot_[kFrameHookCount] = {-1, -1, -1};  // index in its group's list of each per-frame hook
};

}  // namespace nw
