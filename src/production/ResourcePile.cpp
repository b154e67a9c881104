/*
 * Keeps a count of finished pieces and turns a tap into a delivery. AddToPile changes the count,
 * CollectAll lowers it by what the destination accepts, and both then call RefreshVisual, so the
 * visible pieces follow pileAmount. A tap reaches CollectAll through OnTap; the destination is the
 * facility's storage or, when it has none, the saved game's base blocks.
 */
#include "ResourcePile.h"

#include <algorithm>
#include <climits>

#include <fmt/core.h>

#include "ResourceFueledFacility.h"
#include "camera_input/UIChecker.h"
#include "core/base/PlayerProgress.h"
#include "core/base/SavedGame.h"
#include "platform/Debug.h"
#include "platform/GameObject.h"

namespace nw {

void ResourcePile::VisitFields(FieldVisitor& v) {
    v("objects", objects, {.maxLength = 1000});
    v("parentFacility", parentFacility);
}

void ResourcePile::Awake() {
    RefreshVisual();
}

void ResourcePile::AssignFacility(ResourceFueledFacility& facility) {
    parentFacility = Ref<ResourceFueledFacility>(&facility);
}

void ResourcePile::AddToPile(int amount) {
    // The sum is made in 64 bits because two ints can overflow an int: 2147483647 plus 1 is
    // clamped back to 2147483647 and logged, and 3 plus -5 becomes 0.
    const long long sum = static_cast<long long>(pileAmount) + amount;
    pileAmount = static_cast<int>(std::clamp<long long>(sum, 0, INT_MAX));
    if (pileAmount != sum) {
        Debug::LogWarning(fmt::format("ResourcePile '{}': adding {} to {} pieces; the pile holds {}.",
                                      GetGameObject().name, amount, sum - amount, pileAmount));
    }
    RefreshVisual();
}

void ResourcePile::RefreshVisual() {
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // Pieces beyond the listed objects are counted but not shown: with 10 objects and 14
        // pieces, just those 10 are active.
        if (GameObject* piece = objects[i].Get()) piece->SetActive(static_cast<int>(i) < pileAmount);
    }
}

void ResourcePile::CollectAll() {
    ResourceFueledFacility* facility = parentFacility.Get();
    if (facility == nullptr) {
        Debug::LogWarning(
            fmt::format("ResourcePile '{}' has no facility; its pieces stay.", GetGameObject().name));
        return;
    }
    // The pile gives up only what was taken: pieces refused by a full storage or by the block cap
    // stay on it for a later tap.
    int accepted = 0;
    if (StorageFacility* storage = facility->deliverStorage.Get()) {
        // With a capacity of 20, 15 stored and 8 in the pile, 5 are accepted and 3 stay.
        accepted = std::clamp(storage->Max_Capacity() - storage->Current_Amount(), 0, pileAmount);
        storage->AddToStorage(static_cast<float>(accepted));
    } else if (SavedGame* save = SavedGame::Current()) {
        const PlayerProgress* progress = PlayerProgress::Current();
        if (progress == nullptr || !progress->IsBlocksAtMaxCapacity()) {
            accepted = pileAmount;
            save->AddBaseBlock(accepted);
        }
    }
    pileAmount -= accepted;
    RefreshVisual();
}

void ResourcePile::OnTap() {
    if (!UIChecker::IsOverUI()) CollectAll();
}

}  // namespace nw
