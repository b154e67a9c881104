#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "Task.h"

namespace nw {

class Collider;
class Engine;
class FieldVisitor;
class GameObject;
class Transform;

/// Declares a component's type name (used in scene files and diagnostics).
#define NW_COMPONENT(TypeName_)                               \
public:                                                       \
    static constexpr std::string_view kTypeName = #TypeName_; \
    std::string_view TypeName() const override {              \
        return kTypeName;                                     \
    }                                                         \
                                                              \
private:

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
    // A type that does not override a per-frame hook leaves the engine's list for it on the first call,
    // so an override must not call these base versions.
    virtual void Update() { hookUnused_[kUpdateHook] = true; }
    virtual void LateUpdate() { hookUnused_[kLateUpdateHook] = true; }
    virtual void FixedUpdate() { hookUnused_[kFixedUpdateHook] = true; }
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

    // What the frame loop and handles read sits first, beside the vtable pointer and the shared
    // block in front of the object, so a component's first touch in a pass brings it all in.
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    static constexpr int kUpdateHook = 0;
    static constexpr int kLateUpdateHook = 1;
    static constexpr int kFixedUpdateHook = 2;
    bool hookUnused_[3] = {false, false, false};
    Transform* transform_ = nullptr;  // the owner's transform, kept here for the hot paths
    Engine* engine_ = nullptr;        // the owner's engine, likewise
    GameObject* gameObject_ = nullptr;
    int hookSlot_[3] = {-1, -1, -1};  // index in the engine's list of each per-frame hook
};

}  // namespace nw
