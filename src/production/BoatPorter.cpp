#include "BoatPorter.h"

#include <memory>

#include <fmt/core.h>

#include "LandingSpot.h"
#include "Resource.h"
#include "StorageFacility.h"
#include "platform/Animator.h"
#include "platform/Debug.h"
#include "platform/GameObject.h"

namespace nw {

void BoatPorter::OnGetResourcePoint() {
    // The river brings bodies without end: the boat is never emptied.
    if (carriedResource) return;
    carriedResource = std::make_shared<Resource>();
    if (Animator* animator = anim.Get()) animator->SetTrigger("WalkDeliver");
}

void BoatPorter::OnDeliveryPoint() {
    if (!carriedResource) return;
    if (StorageFacility* storage = Storage()) {
        storage->AddToStorage(1.0f);
    } else {
        Debug::LogWarning(fmt::format("Porter '{}' has no landing to lay its body in; it goes home.",
                                      GetGameObject().name));
    }
    carriedResource.reset();
    if (auto* home = dynamic_cast<LandingSpot*>(GetSpot())) home->BodyLaid();
    if (Animator* animator = anim.Get()) animator->SetTrigger("Walk");
}

void BoatPorter::OnFinishWalkingToFacility() {
    // A path with no delivery point must not leave its spot waiting for a body for ever.
    if (carriedResource) OnDeliveryPoint();
    if (auto* home = dynamic_cast<LandingSpot*>(GetSpot())) home->BodyLaid();
    ChangeState(WorkerState::ReturnToWorkSpot, true);
}

}  // namespace nw
