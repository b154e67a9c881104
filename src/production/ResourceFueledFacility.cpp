#include "ResourceFueledFacility.h"

#include <cmath>

#include <fmt/core.h>

#include "ResourcePile.h"
#include "WorkSpot.h"
#include "core/base/PlayerProgress.h"
#include "core/base/SavedGame.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "progression/base/GlobalUpgrade.h"
#include "progression/base/UpgradeHost.h"

namespace nw {

void ResourceFueledFacility::VisitFields(FieldVisitor& v) {
    Facility::VisitFields(v);
    v("resourceStorage", resourceStorage);
    v("deliverStorage", deliverStorage);
    v("resourcePile", resourcePile);
    v("minAmount", minAmount, {.min = 0, .max = 1000000});
}

void ResourceFueledFacility::Awake() {
    Facility::Awake();
    if (!resourceStorage) {
        Debug::LogWarning(fmt::format(
            "Fuelled facility '{}' has no resourceStorage; it never starts a cycle.", GetGameObject().name));
    }
    if (ResourcePile* pile = resourcePile.Get()) pile->AssignFacility(*this);
}

float ResourceFueledFacility::timeToGetResource() const {
    const UpgradeHost* host = UpgradeHost::Current();
    GlobalUpgrade* global = host != nullptr ? host->GlobalUpgrades() : nullptr;
    const float speed = global != nullptr ? global->GetUpgradableValue(UpgradeType::Speed) : 1.0f;
    // A speed of zero or nonsense would stop the yard for ever or run it every step.
    return speed > 0.0f && std::isfinite(speed) ? 3.5f / speed : 3.5f;
}

int ResourceFueledFacility::OutputInProgress() const {
    int pending = 0;
    for (const Ref<WorkSpot>& ref : workSpots) {
        if (const WorkSpot* spot = ref.Get()) pending += spot->Resource_Amount();
    }
    return pending;
}

bool ResourceFueledFacility::HasSpotReady(float value) {
    if (!Facility::HasSpotReady(value)) return false;
    // The cycles under way will store their output too: counting them keeps a full storage or the
    // block cap from throwing away what is already being made.
    const int pending = OutputInProgress();
    if (const StorageFacility* storage = deliverStorage.Get())
        return storage->Current_Amount() + pending < storage->Max_Capacity();
    const PlayerProgress* progress = PlayerProgress::Current();
    const int blocks = progress != nullptr ? progress->Block_Amount() : 0;
    return blocks + pending < SavedGame::kMaxBlocksHeld;
}

void ResourceFueledFacility::OnWorkFinished() {
    // The input is taken when a cycle starts and again when it ends; the yard is tuned to it.
    if (StorageFacility* storage = resourceStorage.Get())
        storage->RemoveFromStorage(static_cast<float>(minAmount));
}

void ResourceFueledFacility::FixedUpdate() {
    Facility::FixedUpdate();
    StorageFacility* storage = resourceStorage.Get();
    if (storage == nullptr || storage->Current_Amount() < minAmount || !HasSpotReady(0.0f)) {
        counterToGetResource = 0.0f;
        return;
    }
    counterToGetResource += GetEngine().Time().fixedDeltaTime;
    // A hair of slack: fifty steps of 0.02 s must make one second, not fall short by a rounding.
    if (counterToGetResource + 1e-4f < timeToGetResource()) return;
    counterToGetResource = 0.0f;
    storage->RemoveFromStorage(static_cast<float>(minAmount));
    if (WorkSpot* spot = ChooseSpot()) spot->Receive(minAmount);
}

}  // namespace nw
