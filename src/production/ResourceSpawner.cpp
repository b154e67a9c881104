/*
 * Shows a spawner spot's client for the length of its trip and hides it at home. FinishWork
 * activates the client before the shared work-spot step, and EndDelivery hides it after that step,
 * so the base code deals with an active client both times.
 */
#include "ResourceSpawner.h"

#include <algorithm>

#include "Facility.h"
#include "Worker.h"
#include "core/base/GameArea.h"
#include "platform/GameObject.h"

namespace nw {

// --- ResourceSpawner -----------------------------------------------------------------------------

void ResourceSpawner::VisitFields(FieldVisitor& v) {
    WorkSpot::VisitFields(v);
    v("houseObject", houseObject);
}

float ResourceSpawner::MoveSpeed() const {
    const Facility* facility = parentFacility.Get();
    if (facility == nullptr) return 0.0f;
    const GameArea* area = Area();
    // A boost below 1, or no area at all, counts as 1, so tapping can quicken a client but not
    // slow it.
    const float tapBoost = area != nullptr ? std::max(1.0f, area->tapBoost()) : 1.0f;
    return facility->BaseMovementSpeed() * tapBoost;
}

void ResourceSpawner::OnEnable() {
    if (GameObject* house = houseObject.Get()) house->SetActive(true);
    if (Worker* client = worker.Get()) client->GetGameObject().SetActive(false);
}

void ResourceSpawner::FinishWork() {
    if (Worker* client = worker.Get()) client->GetGameObject().SetActive(true);
    WorkSpot::FinishWork();
}

void ResourceSpawner::EndDelivery() {
    WorkSpot::EndDelivery();
    if (Worker* client = worker.Get()) client->GetGameObject().SetActive(false);
}

void ResourceSpawner::OnFirstWorkCompleted() {
    if (Worker* client = worker.Get()) client->TeleportToEndOfWaypoints(false);
}

// --- VIPResourceSpawner --------------------------------------------------------------------------

Task VIPResourceSpawner::WaitForAvailability() {
    // The member pointer picks which line of the next facility is waited on; here it is the
    // special one.
    co_await WaitForRoomThenHandOver(&Facility::specialDeliveryLine);
}

void VIPResourceSpawner::OnDeliverSpotAvailable() {
    ResourceSpawner::OnDeliverSpotAvailable();
}

}  // namespace nw
