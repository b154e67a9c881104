#include "EmbalmingSpots.h"

#include "Facility.h"
#include "Resource.h"
#include "Worker.h"
#include "platform/Transform.h"

namespace nw {

void WrapSpot::Receive(std::shared_ptr<Resource> resource) {
    WorkSpot::Receive(std::move(resource));
    // Most bodies reach the table without a resource record; there is then nothing to lay down.
    if (carriedResource)
        carriedResource->ChangeState(Resource::BodyState::Wrapped, resourceSocket.Get(), this, 1.0f);
}

void OrgansSpot::Receive(std::shared_ptr<Resource> resource) {
    WorkSpot::Receive(std::move(resource));
}

void SaltSpot::Receive(std::shared_ptr<Resource> resource) {
    WorkSpot::Receive(std::move(resource));
}

void EndCycleSpot::OnDeliverSpotAvailable() {
    Worker* carrier = worker.Get();
    WorkSpot::OnDeliverSpotAvailable();
    if (carrier == nullptr) return;
    const Facility* facility = parentFacility.Get();
    Facility* next = facility != nullptr ? facility->deliverFacility.Get() : nullptr;
    // The spot is reserved now, so a second carrier setting off meanwhile is sent to another one.
    carrier->SpotToDeliver(next != nullptr ? next->ChooseSpot() : nullptr);
}

}  // namespace nw
