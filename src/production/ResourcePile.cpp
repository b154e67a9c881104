#include "ResourcePile.h"

#include <algorithm>
#include <climits>

#include <fmt/core.h>

#include "ResourceFueledFacility.h"
#include "camera_input/UIChecker.h"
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
    if (StorageFacility* storage = facility->deliverStorage.Get()) {
        storage->AddToStorage(static_cast<float>(pileAmount));
    } else if (SavedGame* save = SavedGame::Current()) {
        save->AddBaseBlock(pileAmount);
    }
    pileAmount = 0;
    RefreshVisual();
}

void ResourcePile::OnTap() {
    if (!UIChecker::IsOverUI()) CollectAll();
}

}  // namespace nw
