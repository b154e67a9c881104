/*
 * Gates a component's state changes and coroutine starts on its own flags and its object's state,
 * then hands the work to the engine and its task runner.
 */
#include "Component.h"

#include "Debug.h"
#include "Engine.h"
#include "GameObject.h"

namespace nw {

Component::~Component() = default;

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !destroyed_ && gameObject_ != nullptr && gameObject_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled || destroyed_) return;
    enabled_ = enabled;
    // The flag is already stored, so a component that is not yet awake, or whose object is
    // inactive, changes state without the engine being told.
    if (gameObject_ == nullptr || !gameObject_->live_ || !gameObject_->ActiveInHierarchy() || !awoken_)
        return;
    Engine& engine = GetEngine();
    if (enabled) {
        engine.OnComponentEnabled(*this);
    } else {
        engine.OnComponentDisabled(*this);
    }
}

Coroutine Component::StartCoroutine(Task task) {
    // Only the object's activity counts here: a disabled component on an active object can still
    // start a coroutine.
    if (destroyed_ || gameObject_ == nullptr || !gameObject_->ActiveInHierarchy()) {
        Debug::LogWarning(std::string("Coroutine couldn't be started because the game object '") +
                          (gameObject_ != nullptr ? gameObject_->name : std::string()) + "' is inactive!");
        return {};
    }
    return GetEngine().Tasks().Start(*this, std::move(task));
}

void Component::StopCoroutine(const Coroutine& coroutine) {
    GetEngine().Tasks().Stop(coroutine);
}

void Component::StopAllCoroutines() {
    if (gameObject_ != nullptr) GetEngine().Tasks().StopAllOf(*this);
}

}  // namespace nw
