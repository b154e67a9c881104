/*
 * Completes a chain's last handover in a single call. Receive stores the resource, sets the worker
 * to working and closes the spot, then FinishWork opens it again, advances the facility's line and
 * pays out. For the areas with index 1 and 2 it also reports a milestone, guarded by a key in the
 * store.
 */
#include "FinalSpot.h"

#include <fmt/core.h>

#include "Facility.h"
#include "Resource.h"
#include "Worker.h"
#include "core/base/Economy.h"
#include "core/base/GameArea.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "services/AnalyticsManager.h"

namespace nw {

void FinalSpot::VisitFields(FieldVisitor& v) {
    WorkSpot::VisitFields(v);
    v("finishWork", finishWork);
}

void FinalSpot::Receive(std::shared_ptr<Resource> resource) {
    // Stored before FinishWork runs, since that reads the bonus from carriedResource; with no
    // resource the bonus is 0.
    carriedResource = std::move(resource);
    if (Worker* stationed = worker.Get()) stationed->ChangeState(Worker::WorkerState::Working, false);
    SetAvailable(false);
    FinishWork();
}

void FinalSpot::FinishWork() {
    SetAvailable(true);
    Facility* facility = parentFacility.Get();
    if (facility != nullptr) facility->AdvanceDeliveryLine();
    const float bonus = carriedResource ? carriedResource->finalBonusAdder : 0.0f;
    if (carriedResource) Debug::Log(fmt::format("Bonus adder {}", carriedResource->finalBonusAdder));
    Economy* economy = Economy::Current();
    const GameArea* area = Area();
    if (facility != nullptr && economy != nullptr) {
        const float amount =
            economy->GenerateMoney(area, facility->facilityType, GetUpgradeValue(UpgradeType::Gains), bonus);
        if (amount != 0.0f) ShowFeedback(amount);
    }
    if (area == nullptr || (area->Index() != 1 && area->Index() != 2)) return;
    // Each milestone is reported once per installation.
    const bool second = area->Index() == 1;
    // Index 1 gives "P2_FirstAscend" with value 4, index 2 gives "P3_FirstAscend" with value 8.
    const char* key = second ? "P2_FirstAscend" : "P3_FirstAscend";
    KeyValueStore& store = GetEngine().Store();
    if (store.HasKey(key)) return;
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) {
        analytics->FireOrcaAnalyticsEvent(
            AnalyticType::Complete, second ? 4 : 8,
            second ? "Milestone Pyramid 2 First Ascend" : "Milestone Pyramid 3 First Ascend", 1);
    }
    // The HasKey test above finds this entry on later calls and ends them there.
    store.SetString(key, "true");
    store.Flush();
}

}  // namespace nw
