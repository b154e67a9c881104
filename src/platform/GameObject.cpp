/*
 * Keeps a scene object's activation consistent and runs its components' hooks to match. A change
 * to the object's own flag goes through OnParentChanged, where RefreshHierarchy updates the cached
 * flags of the whole subtree and collects the objects that flipped, and only then do hooks run on
 * those. Attach does the same for one component added later. Until live_ is set, flags change but
 * no hook runs from here.
 */
#include "GameObject.h"

#include "Engine.h"
#include "Scene.h"

namespace nw {

GameObject::GameObject(Engine& engine, Scene& scene, std::string objectName)
    : name(std::move(objectName)),
      tag(engine.tagWrites_),
      engine_(&engine),
      scene_(&scene),
      transform_(*this) {}

GameObject::~GameObject() = default;

Component& GameObject::Attach(std::shared_ptr<Component> component) {
    component->gameObject_ = this;
    component->engine_ = engine_;
    component->transform_ = &transform_;
    engine_->Groups().Adopt(*component);
    // Taken before the move, which leaves `component` empty.
    Component& ref = *component;
    components_.push_back(std::move(component));
    // awoken_ is set before Awake runs, so a hook that toggles activity cannot make
    // OnParentChanged awaken the component a second time.
    if (live_ && ActiveInHierarchy() && !ref.awoken_) {
        ref.awoken_ = true;
        engine_->Managers().Register(ref);
        {
            Engine::HookScope scope(*engine_, &ref);
            ref.Awake();
        }
        // Awake may have destroyed or disabled the component or deactivated its object, so all
        // three are read again.
        if (!ref.destroyed_ && ref.enabled_ && ActiveInHierarchy()) engine_->OnComponentEnabled(ref);
    }
    return ref;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    activeSelf_ = active;
    OnParentChanged();
}

void GameObject::OnParentChanged() {
    std::vector<GameObject*> changed;
    // The whole subtree is updated before the first hook, so a hook never sees a half-changed
    // hierarchy.
    RefreshHierarchy(changed);
    if (!live_) return;
    for (GameObject* object : changed) {
        if (object->destroyed_) continue;
        const bool nowActive = object->ActiveInHierarchy();
        // Hooks may change activity again; only act on objects whose state still matches.
        for (std::size_t i = 0; i < object->components_.size(); ++i) {
            // The reference is to the component, not to its slot in the vector, so it survives a
            // hook that attaches another component. The loop goes by index for the same reason.
            Component& c = *object->components_[i];
            if (c.destroyed_ || object->ActiveInHierarchy() != nowActive) continue;
            if (nowActive) {
                if (!c.awoken_) {
                    c.awoken_ = true;
                    engine_->Managers().Register(c);
                    Engine::HookScope scope(*engine_, &c);
                    c.Awake();
                }
                if (!c.destroyed_ && c.enabled_ && object->ActiveInHierarchy())
                    engine_->OnComponentEnabled(c);
            } else {
                if (c.enabledCalled_) engine_->OnComponentDisabled(c);
                // Runs even if the component was never enabled, so tasks it started while disabled
                // stop too.
                engine_->Tasks().StopAllOf(c);
            }
        }
    }
}

void GameObject::RefreshHierarchy(std::vector<GameObject*>& changed) {
    const Transform* parent = transform_.Parent();
    // Reads the parent's cached flag, which is why an object is updated before its children. With
    // B inactive under an active A, activating B sets B first, then each child of B whose own flag
    // is on.
    const bool parentActive = parent == nullptr || parent->GetGameObject().activeInHierarchy_;
    const bool now = activeSelf_ && parentActive;
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        changed.push_back(this);
    }
    for (Transform* child : transform_.Children()) child->GetGameObject().RefreshHierarchy(changed);
}

std::string GameObject::Path() const {
    // Built from the leaf upwards: "C", then "B/C", then "A/B/C".
    std::string path = name;
    for (const Transform* t = transform_.Parent(); t != nullptr; t = t->Parent()) {
        path = t->GetGameObject().name + "/" + path;
    }
    return path;
}

}  // namespace nw
