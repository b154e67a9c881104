/*
 * Runs the economy and the areas of the scene: it works out what a job earns, credits the money,
 * turns experience into levels and finds the next area to buy. GenerateMoney goes through
 * GetBaseGains to CreditMoney, which feeds the balance, the prestige total and income_, and to
 * CountEarnings, which books the amount by area. The order of areaManagers ties this together,
 * since gains, saved data and earnings are looked up by position. On load, DataManager calls
 * LoadPlayerStatus, LoadGlobalUpgrades and LoadAreas, the last of which also prepares the upgrade
 * screens and the next purchase button.
 */
#include "GameManager.h"

#include <algorithm>
#include <climits>

#include <fmt/core.h>

#include "BoostManager.h"
#include "DataManager.h"
#include "PrestigeSystem.h"
#include "areas/BuyAreaButton.h"
#include "camera_input/CameraController.h"
#include "core/base/ConsumableManager.h"
#include "core/base/GlobalValues.h"
#include "core/base/Rounding.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "progression/UpgradesManager.h"
#include "tutorial/TutorialManager.h"
#include "ui/CanvasManager.h"

namespace nw {

namespace {

// Gives null for a null area and for a GameArea that is not an Area. The money functions then find
// no base gains and book the amount under earnedElsewhere_.
const AreaManager* ManagerOf(const GameArea* area) {
    const auto* owner = dynamic_cast<const Area*>(area);
    return owner != nullptr ? owner->Manager() : nullptr;
}

float BoostMultiplier() {
    const BoostManager* boosts = BoostManager::Instance();
    return boosts != nullptr ? boosts->multiplier : 1.0f;
}

}  // namespace

void GameManager::VisitFields(FieldVisitor& v) {
    v("GainXp", GainXp);
    v("targetResourceAmount", targetResourceAmount);
    v("data", data);
    v("playerDataSO", playerDataSO);
    v("gainsSO", gainsSO);
    v("globalUpgrade", globalUpgrade);
    v("hireWorker", hireWorker);
    v("buildRegion", buildRegion);
    v("workSpotsValues", workSpotsValues);
    v("characterVisualSO", characterVisualSO);
    v("cycleStartStorageFacility", cycleStartStorageFacility);
    v("areaManagers", areaManagers, {.maxLength = 64});
    v("moneyFacilities", moneyFacilities, {.maxLength = 256});
    v("divideQualityLevelBy", divideQualityLevelBy);
    v("minUpgradesToAppReview", minUpgradesToAppReview);
}

void GameManager::Awake() {
    // The list is cleaned before the numbers are given out, because dropping a duplicate moves
    // later areas up and their index would no longer be their position.
    CheckAreaList();
    for (std::size_t i = 0; i < areaManagers.size(); ++i) {
        if (areaManagers[i]) areaManagers[i]->SetIndex(static_cast<int>(i));
    }
    incrementSubscription =
        ConsumableManager::OnIncrement.Subscribe(*this, [this](ConsumableType type, double) {
            if (type == ConsumableType::GoldBar) LimitDirtyMoney();
        });
}

// Duplicates go but empty slots stay, so A, B, A, none, C becomes A, B, none, C. Prices are then
// carried forward along that final order: an area without areaInfo shares the one of the nearest
// earlier area that has it.
void GameManager::CheckAreaList() {
    std::vector<Ref<AreaManager>> areas;
    for (const Ref<AreaManager>& area : areaManagers) {
        const bool listed = area && std::any_of(areas.begin(), areas.end(),
                                                [&area](const Ref<AreaManager>& a) { return a == area; });
        if (listed) {
            Debug::LogWarning(fmt::format("Area '{}' is listed twice in the areas; its first place is kept",
                                          area->GetGameObject().name));
            continue;
        }
        areas.push_back(area);
    }
    areaManagers = std::move(areas);
    // The first area is free; a later one without a price would be too.
    std::shared_ptr<AreaInfo> lastPrice;
    for (std::size_t i = 0; i < areaManagers.size(); ++i) {
        AreaManager* area = areaManagers[i].Get();
        if (area == nullptr) continue;
        if (area->areaInfo) {
            lastPrice = area->areaInfo;
        } else if (i > 0 && lastPrice) {
            Debug::LogWarning(fmt::format("Area '{}' has no price; it costs what the area before it costs",
                                          area->GetGameObject().name));
            area->areaInfo = lastPrice;
        } else if (i > 0) {
            Debug::LogWarning(fmt::format("Area '{}' has no price and no area before it has one; it is free",
                                          area->GetGameObject().name));
        }
    }
}

void GameManager::OnDestroy() {
    incrementSubscription.Reset();
}

void GameManager::Update() {
    income_.Advance(GetEngine().Time().time);
    // Works as a push button: cleared before the points are granted, so setting it once grants
    // them once.
    if (GainXp) {
        GainXp = false;
        GainPlayerXP(10);
    }
}

int GameManager::Block_Amount() const {
    const DataManager* manager = data ? data.Get() : DataManager::Instance();
    if (manager == nullptr) return 0;
    // Added in long long and then cut to the int range, because several large levels together
    // could pass INT_MAX.
    long long sum = 0;
    for (int blocks : manager->Player_Data().blocksPerLevel) sum += blocks;
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

// --- Money ---------------------------------------------------------------------------------------

void GameManager::CreditMoney(double amount) {
    // A missing manager is skipped without stopping the rest, and income_ counts the amount in any
    // case. A credit of 0 shows no text.
    if (ConsumableManager* money = ConsumableManager::Instance()) money->silverCoin.Increment(amount);
    if (PrestigeSystem* prestige = PrestigeSystem::Instance()) prestige->AddMoney(amount);
    income_.Add(amount);
    if (amount != 0.0) {
        if (CanvasManager* canvas = CanvasManager::Instance()) canvas->ShowFeedbackText(amount);
    }
}

int GameManager::AreaPosition(const AreaManager* manager) const {
    if (manager == nullptr) return -1;
    // The index the area was given on creation is its position, unless the list changed since.
    const auto index = static_cast<std::size_t>(manager->Index());
    if (index < areaManagers.size() && areaManagers[index].Get() == manager) return static_cast<int>(index);
    const auto it = std::find_if(areaManagers.begin(), areaManagers.end(),
                                 [manager](const Ref<AreaManager>& m) { return m.Get() == manager; });
    return it == areaManagers.end() ? -1 : static_cast<int>(it - areaManagers.begin());
}

// A negative position marks money that belongs to no area. A position past the end grows the list
// with zeros: with 1 entry, position 3 makes it 4 long, and entries 1 and 2 hold 0 until those
// areas earn.
void GameManager::CountEarnings(int areaPosition, double amount) {
    if (areaPosition < 0) {
        earnedElsewhere_ += amount;
        return;
    }
    const auto index = static_cast<std::size_t>(areaPosition);
    if (earnedByArea_.size() <= index) earnedByArea_.resize(index + 1, 0.0);
    earnedByArea_[index] += amount;
}

void GameManager::CountEarnings(const GameArea* area, double amount) {
    CountEarnings(AreaPosition(ManagerOf(area)), amount);
}

// The area's position also picks its row in gainsSO->areas, so both lists have to keep the same
// order. The first step of the type wins, and whatever is missing earns 0.
float GameManager::GetBaseGains(const AreaManager* manager, Facility::FacilityType facilityType) const {
    if (manager == nullptr || !gainsSO) return 0.0f;
    const int position = AreaPosition(manager);
    if (position < 0) return 0.0f;
    const auto index = static_cast<std::size_t>(position);
    if (index >= gainsSO->areas.size()) return 0.0f;
    for (const Step& step : gainsSO->areas[index].steps) {
        if (step.type == facilityType) return step.value;
    }
    return 0.0f;
}

float GameManager::GetBaseGains(const GameArea* area, FacilityType facilityType) const {
    return GetBaseGains(ManagerOf(area), facilityType);
}

float GameManager::GenerateMoney(const GameArea* area, FacilityType facilityType,
                                 float workspotGainsMultiplier, float bonusAdder) {
    return GenerateMoney(ManagerOf(area), facilityType, workspotGainsMultiplier, bonusAdder);
}

float GameManager::GenerateMoney(const AreaManager* manager, Facility::FacilityType facilityType,
                                 float workspotGainsMultiplier, float bonusAdder) {
    // With base 10, a workspot gain of 50 percent, boost 2, c 1.5 and bonusAdder 3, v is (10 + 5)
    // x 2 = 30, r is 30, and the amount is 30 x 1.5 + 2 x 3 = 51. Rounding comes before c, so the
    // credit can have a fraction. The adder is boosted but not multiplied by c.
    const float base = GetBaseGains(manager, facilityType);
    const float m = BoostMultiplier();
    const float v = (base + base * workspotGainsMultiplier / 100.0f) * m;
    const std::int32_t r = SaturateToInt32(RoundHalfToEven(v));
    const float c = facilityType == Facility::FacilityType::FinalDelivery
                        ? GlobalValues::AscencionBonusMultiplier()
                        : GlobalValues::GainsBonusMultiplier();
    const float amount = static_cast<float>(r) * c + m * bonusAdder;
    CreditMoney(amount);
    CountEarnings(AreaPosition(manager), amount);
    return amount;
}

int GameManager::GenerateMoney(float gains) {
    const float g = globalUpgrade ? globalUpgrade->GetUpgradableValue(UpgradeType::Gains) : 1.0f;
    const float m = BoostMultiplier();
    // The upgrade value is a percentage, and the boost multiplies that percentage, not the gains
    // themselves: with value 20, boost 2 and gains 50, v is 20 x 2 x 50 / 100 + 50 = 70. The -1
    // below books it as money without an area.
    const float v = g * m * gains / 100.0f + gains;
    const std::int32_t amount = SaturateToInt32(RoundHalfToEven(v));
    CreditMoney(amount);
    CountEarnings(-1, amount);
    return amount;
}

float GameManager::GetDirtyMoneyCap() const {
    // Only facilities in unlocked areas count: capacities of 100 and 250 in open areas and 500 in
    // a locked one give 350. A facility without an area manager adds nothing.
    float cap = 0.0f;
    for (const Ref<MoneyFacility>& facility : moneyFacilities) {
        if (!facility) continue;
        const Area* area = facility->GetGameObject().GetComponentInParent<Area>();
        const AreaManager* manager = area != nullptr ? area->Manager() : nullptr;
        if (manager != nullptr && manager->isUnlocked) cap += static_cast<float>(facility->Max_Capacity());
    }
    return cap;
}

void GameManager::LimitDirtyMoney() {
    ConsumableManager* money = ConsumableManager::Instance();
    if (money == nullptr) return;
    // The comparison below is strict: with a cap of 350, a balance of 349 leaves the tick on and
    // 350 stops it. With no unlocked money facility the cap is 0, so a balance of 0 already stops
    // it.
    const double cap = GetDirtyMoneyCap();
    // The cap only gates the dirty-money tick; taking the player's earned SilverCoin above it would
    // wipe out their money on every GoldBar credit, offline gains included.
    money->canIncreaseDirtyMoney = money->silverCoin.value < cap;
}

// --- Experience and levels -----------------------------------------------------------------------

int GameManager::LevelCount() const {
    return playerDataSO ? static_cast<int>(playerDataSO->playerLevels.size()) : 0;
}

// Checks nothing itself: callers must have made sure that level is at least 0 and below
// LevelCount(). That test also covers a missing playerDataSO, for which LevelCount() is 0.
int GameManager::Requirement(int level) const {
    return playerDataSO->playerLevels[static_cast<std::size_t>(level)].xpRequirement;
}

void GameManager::GainPlayerXP(int amount) {
    currentPlayerXP_ = static_cast<int>(
        std::clamp<long long>(static_cast<long long>(currentPlayerXP_) + amount, INT_MIN, INT_MAX));
    // Requirements are totals, so a level does not use up experience. With requirements 100 and
    // 250, going from 90 to 290 points runs the loop twice, pays both rewards and ends at level 2.
    // GainReward has to come before the increment, because it pays the entry that playerLevel_
    // points at.
    while (playerLevel_ < LevelCount() && currentPlayerXP_ >= Requirement(playerLevel_)) {
        GainReward();
        playerLevel_ += 1;
        const DataManager* manager = data ? data.Get() : DataManager::Instance();
        if (manager != nullptr && manager->Player_Data().hapticsOn)
            GetEngine().GetHaptics().Pulse(HapticType::Success);
    }
    OnXPGained.Raise();
}

// Sets the level without going through GainReward, so loading a game does not pay its level
// rewards again.
void GameManager::LoadPlayerStatus(int xp) {
    currentPlayerXP_ = xp;
    CalculatePlayerLevel();
}

void GameManager::CalculatePlayerLevel() {
    // Counts the requirements met: 100, 250 and 500 with 300 points give 2. This agrees with the
    // loop in GainPlayerXP as long as the requirements do not fall from one level to the next.
    playerLevel_ = 0;
    for (int level = 0; level < LevelCount(); ++level) {
        if (Requirement(level) <= currentPlayerXP_) ++playerLevel_;
    }
}

void GameManager::GainReward() {
    if (playerLevel_ < 0 || playerLevel_ >= LevelCount()) return;
    ConsumableManager* money = ConsumableManager::Instance();
    if (money == nullptr) return;
    for (const Consumable& reward :
         playerDataSO->playerLevels[static_cast<std::size_t>(playerLevel_)].reward.consumables) {
        money->GetConsumable(reward.type).Increment(reward.value);
        // SilverCoin goes straight onto the balance here, not through CreditMoney and
        // GenerateMoney, so its earnings have to be booked at this point.
        if (reward.type == ConsumableType::SilverCoin) CountEarnings(-1, reward.value);
    }
}

Reward GameManager::GetNextlevelReward() const {
    if (playerLevel_ < 0 || playerLevel_ >= LevelCount()) return Reward{};
    return playerDataSO->playerLevels[static_cast<std::size_t>(playerLevel_)].reward;
}

std::string GameManager::GetCurrentXPAsString() const {
    if (playerLevel_ >= LevelCount()) return "-/-";
    return fmt::format("{}/{}", currentPlayerXP_, Requirement(playerLevel_));
}

// Progress within the current level: with requirements 100 and 250, 175 points at level 1 give
// (175 - 100) / (250 - 100) = 0.5. Two equal requirements give 0 instead of a division by zero,
// and so does the top level, which has no next requirement.
float GameManager::GetNextLevelCompletionRatio() const {
    if (playerLevel_ >= LevelCount() || currentPlayerXP_ == 0) return 0.0f;
    const double next = Requirement(playerLevel_);
    const double previous = playerLevel_ > 0 ? Requirement(playerLevel_ - 1) : 0.0;
    if (next <= previous) return 0.0f;
    return static_cast<float>((currentPlayerXP_ - previous) / (next - previous));
}

// --- Loading -------------------------------------------------------------------------------------

void GameManager::LoadGlobalUpgrades(const GlobalUpgradeInfo* info) {
    if (!globalUpgrade) return;
    auto& upgrades = globalUpgrade->globalUpgradesArray;
    std::vector<int> levels;
    if (info != nullptr && !info->globalUpgradeLevels.empty()) {
        levels = info->globalUpgradeLevels;
    } else {
        levels.assign(upgrades.size(), 0);
    }
    // Lists of different length are matched up to the shorter one: upgrades without a saved level
    // are not loaded, and extra saved levels are ignored.
    const std::size_t count = std::min(levels.size(), upgrades.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (!upgrades[i]) continue;
        // A level past the line's end would index past its tables (and hire without end).
        const int maxLevel = std::max(0, upgrades[i]->GetUpgradeMaxLevel());
        // With a maximum of 10, a saved 12 becomes 10 and a saved -1 becomes 0. The inner max
        // keeps the range valid for clamp even if an upgrade reports a negative maximum.
        const int level = std::clamp(levels[i], 0, maxLevel);
        if (level != levels[i]) {
            Debug::LogWarning(
                fmt::format("Saved level {} of global upgrade {} clipped to {}.", levels[i], i, level));
        }
        upgrades[i]->Load(level);
    }
}

// An empty list, as PrestigeReset leaves it, loads each area without saved upgrades and opens the
// first one. Saved entries are matched by position, so with 3 entries and 5 areas the last two are
// set up from a null pointer.
void GameManager::LoadAreas(const std::vector<AreaData>& saved) {
    if (saved.empty()) {
        for (const Ref<AreaManager>& area : areaManagers) {
            if (area) area->LoadUpgrades(nullptr);
        }
        if (!areaManagers.empty() && areaManagers[0]) areaManagers[0]->QuickUnlock();
    }
    for (std::size_t i = 0; i < areaManagers.size(); ++i) {
        if (!areaManagers[i]) continue;
        if (i == 0 && !saved.empty() && !saved[0].isUnlocked) {
            // The first area is open in every game: a save that says otherwise is damaged.
            Debug::LogWarning(fmt::format("The save has area '{}' locked; it is unlocked",
                                          areaManagers[0]->GetGameObject().name));
            AreaData first = saved[0];
            first.isUnlocked = true;
            areaManagers[0]->SetupData(&first);
            continue;
        }
        areaManagers[i]->SetupData(i < saved.size() ? &saved[i] : nullptr);
    }
    // Every facility gets its upgrade screen once its area is loaded, before anything is focused.
    if (UpgradesManager* upgrades = UpgradesManager::Instance())
        upgrades->InitializeUpgradeTabsAndScreens(areaManagers);
    CheckNextAreaToUnlock();
}

void GameManager::CheckGameLevelCompletion(int resourcesCollected) {
    if (resourcesCollected >= targetResourceAmount) Debug::Log("LEVEL COMPLETE!");
}

// --- Areas ---------------------------------------------------------------------------------------

void GameManager::CheckNextAreaToUnlock() {
    StartCoroutine(NextAreaCheck());
}

Task GameManager::NextAreaCheck() {
    // Every area finishes its own set-up this frame before the purchase buttons are prepared.
    co_await EndOfFrame{};
    // Starts at 1 because an area can be bought only once the one before it is open. With areas
    // open, open, locked, locked, only the third gets its button set up. An area being built is
    // passed over, and an empty slot rules out the area after it.
    for (std::size_t i = 1; i < areaManagers.size(); ++i) {
        AreaManager* area = areaManagers[i].Get();
        const AreaManager* previous = areaManagers[i - 1].Get();
        if (area == nullptr || previous == nullptr) continue;
        if (!area->isUnlocked && !area->isBuilding && previous->isUnlocked && area->button)
            area->button->Setup(*area);
    }
}

bool GameManager::GetUnlock(int index) const {
    // A negative index counts as unlocked, while one past the end or an empty slot counts as
    // locked.
    if (index < 0) return true;
    if (static_cast<std::size_t>(index) >= areaManagers.size() ||
        !areaManagers[static_cast<std::size_t>(index)]) {
        return false;
    }
    return areaManagers[static_cast<std::size_t>(index)]->isUnlocked;
}

int GameManager::GetUnlockedAreaAmount() const {
    return static_cast<int>(std::count_if(areaManagers.begin(), areaManagers.end(),
                                          [](const Ref<AreaManager>& a) { return a && a->isUnlocked; }));
}

void GameManager::FocusOnArea(AreaManager& area, bool centerCam) {
    if (area.isFocus) return;
    UnfocusAllAreas();
    area.isFocus = true;
    UpgradesManager* upgrades = UpgradesManager::Instance();
    CameraController* camera = centerCam ? CameraController::Instance() : nullptr;
    // Without a camera move no callback will follow, so isFocusing has to be cleared right here.
    if (camera == nullptr) {
        if (upgrades != nullptr) upgrades->isFocusing = false;
        return;
    }
    // The callback may run after either object is gone. A Ref can be tested then, where a raw
    // pointer would dangle.
    Ref<CameraController> cameraRef(camera);
    Ref<UpgradesManager> upgradesRef(upgrades);
    camera->CenterAt(area.GetTransform().Position(), true, 0.0f, [cameraRef, upgradesRef] {
        const TutorialManager* tutorial = TutorialManager::Instance();
        if (cameraRef && (tutorial == nullptr || !tutorial->IsDuringTutorial())) cameraRef->isEnabled = true;
        if (upgradesRef) upgradesRef->isFocusing = false;
    });
}

void GameManager::FocusArea(int index, bool centerCam) {
    if (index < 0 || static_cast<std::size_t>(index) >= areaManagers.size() ||
        !areaManagers[static_cast<std::size_t>(index)]) {
        return;
    }
    AreaManager& area = *areaManagers[static_cast<std::size_t>(index)];
    // An area already in focus has no move to wait for.
    if (area.isFocus) {
        if (UpgradesManager* upgrades = UpgradesManager::Instance()) upgrades->isFocusing = false;
        return;
    }
    FocusOnArea(area, centerCam);
}

void GameManager::UnfocusAllAreas() {
    for (const Ref<AreaManager>& area : areaManagers) {
        if (area) area->isFocus = false;
    }
}

void GameManager::UnfocusAllFacilities() {
    for (const Ref<AreaManager>& manager : areaManagers) {
        if (!manager || !manager->area) continue;
        for (const Ref<Facility>& facility : manager->area->facilities) {
            if (facility && facility->facilityCollider) facility->facilityCollider->UnFocus();
        }
    }
}

void GameManager::ActivateOfflineUpgradeFeedback() {
    for (const Ref<AreaManager>& manager : areaManagers) {
        if (manager && manager->area) manager->area->ActivateVFX(UpgradeType::offlineTime);
    }
}

bool GameManager::CanFocus() const {
    const UpgradesManager* upgrades = UpgradesManager::Instance();
    return upgrades == nullptr || upgrades->canFocus;
}

void GameManager::UpdateRegionVisuals() {
    if (buildRegion) buildRegion->UpdateRegionVisual();
}

// --- Workers and characters ----------------------------------------------------------------------

void GameManager::AddNewWorker(WorkerSpawnInfoType type) {
    // Reaches into the first area only, and adds one worker to each facility of the given type
    // there.
    const auto addTo = [this](Facility::FacilityType facilityType) {
        if (areaManagers.empty() || !areaManagers[0] || !areaManagers[0]->area) return;
        for (const Ref<Facility>& facility : areaManagers[0]->area->facilities) {
            if (facility && facility->facilityType == facilityType) facility->AddNewWorker(1);
        }
    };
    switch (type) {
        case WorkerSpawnInfoType::Lumber:
            if (hireWorker) hireWorker->SpawnLumber();
            break;
        case WorkerSpawnInfoType::Peel:
            addTo(Facility::FacilityType::Facility1);
            break;
        case WorkerSpawnInfoType::Block:
            addTo(Facility::FacilityType::Facility2);
            break;
        default:
            break;
    }
}

void GameManager::AddResourcesToStarterStorage(int amount) {
    if (cycleStartStorageFacility) cycleStartStorageFacility->AddToStorage(static_cast<float>(amount));
}

void GameManager::Dress(Character& character, CharacterKind kind) {
    // Without a wardrobe the character keeps the look the scene gave it.
    if (!characterVisualSO) return;
    // Looks come from their own stream, so dressing a crowd leaves the simulation's draws alone.
    Random& random = GetEngine().LooksRandom();
    const CharacterVisualSO& wardrobe = *characterVisualSO;
    // A kind that is neither Client nor Worker gets a mafia look.
    const CharacterVisual visual = kind == CharacterKind::Client   ? wardrobe.GetClientVisual(-1, random)
                                   : kind == CharacterKind::Worker ? wardrobe.GetWorkerVisual(-1, random)
                                                                   : wardrobe.GetMafiaVisual(-1, random);
    // Set before SetupVisual, so the character already has its new kind when the look is applied.
    character.lastKind = kind;
    character.SetupVisual(visual, wardrobe, random);
}

void GameManager::ChangeClientAppearance(Character& character) {
    Dress(character, CharacterKind::Client);
}
void GameManager::ChangeWorkerAppearance(Character& character) {
    Dress(character, CharacterKind::Worker);
}
void GameManager::ChangeMafiaAppearance(Character& character) {
    Dress(character, CharacterKind::Mafia);
}

}  // namespace nw
