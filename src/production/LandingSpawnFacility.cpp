/*
 * Feeds a spawner from a landing's storage: CanSpawn needs something stored there, and
 * EndIndividualWork takes one unit out before the base class finishes the work.
 */
#include "LandingSpawnFacility.h"

#include <fmt/core.h>

#include "StorageFacility.h"
#include "platform/Debug.h"
#include "platform/GameObject.h"

namespace nw {

void LandingSpawnFacility::VisitFields(FieldVisitor& v) {
    ResourceSpawnFacility::VisitFields(v);
    v("landing", landing);
}

void LandingSpawnFacility::Awake() {
    ResourceSpawnFacility::Awake();
    if (!landing)
        Debug::LogWarning(fmt::format("Spawner '{}' has no landing to take bodies from; it sends nobody.",
                                      GetGameObject().name));
}

bool LandingSpawnFacility::CanSpawn() const {
    const StorageFacility* storage = landing.Get();
    return storage != nullptr && storage->Current_Amount() > 0;
}

void LandingSpawnFacility::EndIndividualWork() {
    StorageFacility* storage = landing.Get();
    // Checked before anything is removed: without a ready spot, a unit would leave the storage
    // with nobody to take it.
    if (storage == nullptr || storage->Current_Amount() <= 0 || !HasSpotReady(0.0f)) return;
    storage->RemoveFromStorage(1.0f);
    ResourceSpawnFacility::EndIndividualWork();
}

}  // namespace nw
