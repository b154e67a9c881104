/*
 * Sells upgrade levels of a storage spot and works out its movement speed. DoUpgrades repeats
 * BuyOneLevel, compares StorageLevel before and after, and asks the facility for another worker
 * when the storage reaches a multiple of five. The save is requested once, after the loop, and
 * only if something was bought.
 */
#include "StorageSpot.h"

#include <algorithm>

#include "Facility.h"
#include "StorageFacility.h"
#include "core/base/ConsumableManager.h"
#include "core/base/GameArea.h"
#include "core/base/SavedGame.h"
#include "platform/FieldVisitor.h"
#include "progression/base/UpgradeScreens.h"
#include "services/AnalyticsManager.h"

namespace nw {

void StorageSpot::VisitFields(FieldVisitor& v) {
    WorkSpot::VisitFields(v);
    v("storageFacility", storageFacility);
}

float StorageSpot::MoveSpeed() const {
    const Facility* facility = parentFacility.Get();
    if (facility == nullptr) return 0.0f;
    // The first spot's Speed upgrade serves here; this spot's own value is used only when there is
    // no first one. A base speed of 2, an upgrade of 1.5 and a boost of 2 give 6.
    const WorkSpot* first = facility->FirstWorkspot();
    const float speed =
        (first != nullptr ? *first : static_cast<const WorkSpot&>(*this)).GetUpgradeValue(UpgradeType::Speed);
    const GameArea* area = facility->parentArea.Get();
    const float tapBoost = area != nullptr ? std::max(1.0f, area->tapBoost()) : 1.0f;
    return facility->BaseMovementSpeed() * speed * tapBoost;
}

void StorageSpot::Setup() {
    if (StorageFacility* storage = storageFacility.Get()) storage->ActiveModel(false);
}

int StorageSpot::StorageLevel() const {
    const StorageFacility* storage = storageFacility.Get();
    const WorkSpot* first = storage != nullptr ? storage->FirstWorkspot() : nullptr;
    // This is the level of the storage's first spot, which need not be this one; a missing storage
    // or spot reads as 0.
    return first != nullptr ? first->GetUpgradeLevel() : 0;
}

bool StorageSpot::BuyOneLevel() {
    ConsumableManager* money = ConsumableManager::Instance();
    if (money == nullptr || CheckMaxLevel()) return false;
    Consumable& currency = money->GetConsumable(consumableType());
    // The price is read once, before the level rises, so the amount checked is the amount paid.
    // The level limit was tested above, so nothing is paid at the maximum.
    const double price = GetUpgradePrice();
    if (!currency.HasEnough(price)) return false;
    currency.Consume(price);
    ++currentLevel;
    return true;
}

void StorageSpot::FireUpgradeEvent() {
    if (AnalyticsManager* analytics = AnalyticsManager::Instance())
        analytics->FireDesignAnalyticsEvent(DesignEventName("Laundry{:03}:{}_Upgrades:{}{:03}"), 1.0f);
}

void StorageSpot::DoUpgrades(int count, UpgradeButton* /*button*/) {
    bool bought = false;
    // A count of 0 or less still tries one purchase, and the first that fails ends the loop,
    // keeping the levels already bought.
    for (int i = 0; i < std::max(1, count); ++i) {
        const int before = StorageLevel();
        if (!BuyOneLevel()) break;
        bought = true;
        if (UpgradeScreens* upgrades = UpgradeScreens::Current()) upgrades->UpdateAllUpgradeButtons();
        // Only the level that this purchase brought the storage to counts: upgrading another spot
        // while the first one rests at a multiple of five would hire a carrier every time.
        const int level = StorageLevel();
        // Going from 4 to 5 passes; going from 5 to 6 does not, nor does a purchase that leaves
        // the level at 5.
        if (level != before && level % 5 == 0) {
            if (StorageFacility* storage = storageFacility.Get()) storage->ActiveModel(true);
            if (Facility* facility = parentFacility.Get()) facility->AddNewWorker(1);
        }
        FireUpgradeEvent();
    }
    if (bought) {
        if (SavedGame* save = SavedGame::Current()) save->RequestSave();
    }
}

}  // namespace nw
