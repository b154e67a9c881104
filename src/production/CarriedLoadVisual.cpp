#include "CarriedLoadVisual.h"

#include <fmt/core.h>

#include "ResourceHolder.h"
#include "Worker.h"
#include "platform/Debug.h"
#include "platform/FieldVisitor.h"
#include "platform/GameObject.h"

namespace nw {

void CarriedLoadVisual::VisitFields(FieldVisitor& v) {
    v("load", load);
}

void CarriedLoadVisual::Start() {
    holder = Ref<ResourceHolder>(GetGameObject().GetComponentInParent<ResourceHolder>());
    GameObject* shownObject = load.Get();
    // Hiding our own object or one above it would stop this component for good.
    if (shownObject != nullptr && GetTransform().IsChildOf(shownObject->GetTransform())) {
        Debug::LogWarning(
            fmt::format("CarriedLoadVisual on '{}': the load '{}' holds this visual; it is ignored.",
                        GetGameObject().Path(), shownObject->name));
        load.Reset();
        shownObject = nullptr;
    }
    if (!holder || shownObject == nullptr) {
        if (!holder)
            Debug::LogWarning(fmt::format("CarriedLoadVisual on '{}' has no worker or spot above it.",
                                          GetGameObject().Path()));
        if (shownObject != nullptr) shownObject->SetActive(false);
        // Nothing to follow: leaving the frame lists keeps hundreds of these cheap.
        SetEnabled(false);
        return;
    }
    holderIsWorker = dynamic_cast<Worker*>(holder.Get()) != nullptr;
    Show(Carrying());
}

bool CarriedLoadVisual::Carrying() const {
    const ResourceHolder* current = holder.Get();
    if (current == nullptr) return false;
    if (current->CarriedResource() != nullptr) return true;
    // Most of the chain hands its work on without a resource record; the walk shows it instead.
    // A worker holder is the walker itself: the liveness check above serves both.
    if (!holderIsWorker) return false;
    switch (static_cast<const Worker*>(current)->CurrentState()) {
        case Worker::WorkerState::WalkingToFacility:
        case Worker::WorkerState::WalkingLine:
        case Worker::WorkerState::IdleLine:
        case Worker::WorkerState::DeliverToSpot:
        case Worker::WorkerState::DeliverBlocks:
            return true;
        default:
            return false;
    }
}

void CarriedLoadVisual::LateUpdate() {
    const bool carrying = Carrying();
    if (carrying != shown) Show(carrying);
}

void CarriedLoadVisual::Show(bool carrying) {
    shown = carrying;
    if (GameObject* shownObject = load.Get()) shownObject->SetActive(carrying);
}

}  // namespace nw
