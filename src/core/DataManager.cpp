#include "DataManager.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "BoostManager.h"
#include "GameManager.h"
#include "areas/AreaBuilder.h"
#include "build_scene/BuildManager.h"
#include "core/base/ConsumableManager.h"
#include "platform/Debug.h"
#include "platform/JsonRecord.h"
#include "platform/LocalDateTime.h"
#include "progression/MissionManager.h"
#include "services/AnalyticsManager.h"
#include "services/AppReview.h"
#include "ui/CanvasManager.h"

namespace nw {

namespace {

std::string StepName(TutorialStepName step) {
    return std::string(EnumName(step));
}

// A balance that could not be read counts as nothing rather than as the new-game default.
void ZeroUnreadableAmounts(PlayerData& record, const std::vector<std::string>& problems) {
    const auto unreadable = [&problems](std::string_view key) {
        return std::any_of(problems.begin(), problems.end(), [key](const std::string& p) {
            return p.size() > key.size() && p.compare(0, key.size(), key) == 0 && p[key.size()] == ':';
        });
    };
    for (auto [key, field] : {std::pair<std::string_view, double*>{"silverCoins", &record.silverCoins},
                              {"goldBars", &record.goldBars},
                              {"diamond", &record.diamond},
                              {"totalMoneyEarned", &record.totalMoneyEarned},
                              {"prestigePoints", &record.prestigePoints},
                              {"prestigePointsInPreviousRun", &record.prestigePointsInPreviousRun}}) {
        if (unreadable(key) || !std::isfinite(*field)) *field = 0.0;
    }
}

}  // namespace

void DataManager::VisitFields(FieldVisitor& v) {
    v("gameManager", gameManager);
    v("piecesManager", piecesManager);
    v("gridSetupSO", gridSetupSO);
    v("offlineGainsScreen", offlineGainsScreen);
}

GameManager* DataManager::Game() const {
    return gameManager ? gameManager.Get() : GameManager::Instance();
}

void DataManager::Awake() {
    LoadData();
}

void DataManager::Start() {
    TutorialStart.Raise();
}

void DataManager::Update() {
    pieces = playerData.blocksPerLevel;
}

void DataManager::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) SaveData();
}

void DataManager::OnApplicationQuit() {
    SaveData();
}

void DataManager::KeepUnreadableSave(const std::string& text) {
    KeyValueStore& store = GetEngine().Store();
    const std::string stamp = LocalDateTime::Format(GetEngine().Now());
    std::string key = std::string(Backup_Key_Prefix) + stamp;
    for (int n = 2; store.HasKey(key); ++n) key = fmt::format("{}{}_{}", Backup_Key_Prefix, stamp, n);
    store.SetString(key, text);
    store.Flush();
    Debug::LogError(
        fmt::format("The saved game could not be read; starting a new game. The unreadable text is kept "
                    "under \"{}\".",
                    key));
}

void DataManager::LoadData() {
    loading = true;
    PlayerData record;
    KeyValueStore& store = GetEngine().Store();
    bool firstStart = true;
    if (store.HasKey(Save_Key)) {
        const std::string text = store.GetString(Save_Key);
        PlayerData parsed;
        const JsonReadResult result = FromJsonText(text, parsed);
        if (result.ok) {
            ZeroUnreadableAmounts(parsed, result.errors);
            record = std::move(parsed);
            firstStart = false;
        } else {
            KeepUnreadableSave(text);
        }
    }
    if (firstStart) record.goldBars = 20.0;
    playerData = std::move(record);

    if (GameManager* game = Game()) {
        game->LoadPlayerStatus(playerData.playerXP);
        game->LoadGlobalUpgrades(&playerData.globalUpgradeInfo);
        game->LoadAreas(playerData.savedAreaData);
        game->CheckGameLevelCompletion(playerData.progressionResources);
    }
    if (MissionManager* missions = MissionManager::Instance()) missions->Load(playerData.missionsInfo);
    CalculateOfflineTime();
    loading = false;
    OnLoaded.Raise();
}

void DataManager::CalculateOfflineTime() {
    minutesOffline = 0;
    if (playerData.lastLogin.empty()) {
        TimeOffline.Raise(0.0);
        return;
    }
    const auto last = LocalDateTime::Parse(playerData.lastLogin);
    if (!last) {
        Debug::LogWarning("The last login time \"" + playerData.lastLogin +
                          "\" could not be read; no time away.");
        TimeOffline.Raise(0.0);
        return;
    }
    const double seconds = std::chrono::duration<double>(GetEngine().Now() - *last).count();
    const double minutes = std::trunc(seconds / 60.0);
    minutesOffline =
        static_cast<int>(std::clamp(minutes, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
    Debug::Log("Minutes offline: " + std::to_string(minutesOffline));
    TimeOffline.Raise(seconds);
}

void DataManager::CalculateOfflineGains() {}

void DataManager::SaveData() {
    // A save from inside the load would write a half-built record.
    if (loading) return;
    if (!HasCompletedTutorial(TutorialStepName::IntroEnd)) return;

    playerData.lastLogin = LocalDateTime::Format(GetEngine().Now());
    if (BoostManager* boosts = BoostManager::Instance()) playerData.boostData = boosts->activeBoost;
    if (ConsumableManager* money = ConsumableManager::Instance()) {
        playerData.goldBars = money->goldBar.value;
        playerData.silverCoins = money->silverCoin.value;
        playerData.diamond = money->diamond.value;
    }
    if (GameManager* game = Game()) {
        playerData.playerXP = game->currentPlayerXP();
        GlobalUpgradeInfo levels;
        if (game->globalUpgrade) {
            for (const Ref<Upgradable>& upgrade : game->globalUpgrade->globalUpgradesArray) {
                levels.globalUpgradeLevels.push_back(upgrade ? upgrade->CurrentLevel() : 0);
            }
        }
        playerData.globalUpgradeInfo = std::move(levels);

        std::vector<AreaData> areas;
        for (const Ref<AreaManager>& manager : game->areaManagers) {
            AreaData saved;
            if (manager) {
                saved.isUnlocked = manager->isUnlocked;
                saved.isComplete = manager->isComplete;
                saved.isBuilding = manager->isBuilding;
                saved.blocksDelivered = manager->blocksDelivered;
                if (manager->area && manager->isUnlocked) {
                    for (const Ref<Facility>& facility : manager->area->facilities) {
                        saved.workersPerFacility.push_back(facility ? facility->Worker_Amount() : 0);
                    }
                }
                saved.areaStats.upgradesInfo.Save(*manager);
            }
            areas.push_back(std::move(saved));
        }
        playerData.savedAreaData = std::move(areas);
    }
    if (AreaBuilder* builder = AreaBuilder::CurrentBuilder.Get().Get()) {
        AreaData saved;
        if (builder->area) {
            for (const Ref<Facility>& facility : builder->area->facilities) {
                saved.workersPerFacility.push_back(facility ? facility->Worker_Amount() : 0);
            }
        }
        playerData.savedBuilderData = std::move(saved);
    }
    if (MissionManager* missions = MissionManager::Instance()) playerData.missionsInfo = missions->Save();
    WriteRecord();
}

void DataManager::WriteRecord() {
    KeyValueStore& store = GetEngine().Store();
    store.SetString(Save_Key, ToJsonText(playerData));
    store.Flush();
}

void DataManager::PrestigeReset() {
    playerData.silverCoins = 0.0;
    playerData.goldBars = 0.0;
    playerData.lastLogin.clear();
    playerData.boostData = FlyingBoostData{};
    playerData.savedAreaData.clear();
    playerData.savedBuilderData = AreaData{};
    playerData.offlineTimeLevel = 0;
    playerData.builderSpeedLevel = 0;
    WriteRecord();
}

void DataManager::CompleteTutorial(TutorialStepName step) {
    playerData.completedTutorials.push_back(StepName(step));
    const int number = static_cast<int>(step);
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) {
        analytics->FireDesignAnalyticsEvent(fmt::format("Tutorial:{:02}_{}", number, StepName(step)), 1.0f);
    }
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) {
        analytics->FireProgressionAnalyticsEvent(
            ProgressionStatus::Complete, fmt::format("Tutorial_{:02}_{}", number, StepName(step)), "", -1);
    }
}

bool DataManager::HasCompletedTutorial(TutorialStepName step) const {
    const std::string name = StepName(step);
    return std::find(playerData.completedTutorials.begin(), playerData.completedTutorials.end(), name) !=
           playerData.completedTutorials.end();
}

void DataManager::DeleteTutorialStepFromSave(TutorialStepName step) {
    auto& steps = playerData.completedTutorials;
    auto it = std::find(steps.begin(), steps.end(), StepName(step));
    if (it != steps.end()) steps.erase(it);
}

std::string DataManager::LastTutorialStep() const {
    return playerData.completedTutorials.empty() ? "None" : playerData.completedTutorials.back();
}

void DataManager::AddBaseBlock(int count) {
    GameManager* game = Game();
    long long held = 0;
    for (int blocks : playerData.blocksPerLevel) held += blocks;
    if (held > 9) return;
    if (playerData.blocksPerLevel.empty()) {
        const std::size_t levels = piecesManager ? piecesManager->pieces.size() : 0;
        playerData.blocksPerLevel.assign(std::max<std::size_t>(levels, 1), 0);
    }
    int& first = playerData.blocksPerLevel[0];
    first = static_cast<int>(std::clamp<long long>(static_cast<long long>(first) + count, 0, INT_MAX));
    if (CanvasManager* canvas = CanvasManager::Instance()) canvas->UpdateBlocksText();
    if (game != nullptr && game->buildRegion) game->buildRegion->UpdateBlocksVisual();
    if (BuildManager* build = BuildManager::Instance()) {
        for (int i = 0; i < count; ++i) build->SpawnBasePiece();
    }
}

void DataManager::UpdateBlocksInScene(std::vector<int> blocks) {
    playerData.blocksPerLevel = std::move(blocks);
}

void DataManager::UpdateGridStatus(std::vector<bool> filled) {
    playerData.gridFilledBlocks = std::move(filled);
}

void DataManager::OnGridCompleted() {
    playerData.lastBuiltIndex += 1;
    const int index = playerData.lastBuiltIndex;
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) {
        const std::string name = fmt::format("Building {} Complete", index);
        analytics->FireOrcaAnalyticsEvent(AnalyticType::Complete, index, name, 1);
        analytics->FireProgressionAnalyticsEvent(ProgressionStatus::Complete, name, "", -1);
        analytics->FireDesignAnalyticsEvent(fmt::format("BuildComplete:Building{:03}", index), 1.0f);
    }
}

bool DataManager::HaveAvailableGrid() const {
    if (!gridSetupSO || gridSetupSO->levelInfos.empty()) return false;
    return playerData.lastBuiltIndex < static_cast<int>(gridSetupSO->levelInfos.front().grids.size());
}

void DataManager::ToggleHaptics() {
    playerData.hapticsOn = !playerData.hapticsOn;
}

void DataManager::ShowReviewPrompt() {
    Debug::Log("Show Review Prompt");
    if (!playerData.reviewPromptShown) StartCoroutine(ReviewPromptTask());
}

Task DataManager::ReviewPromptTask() {
    co_await WaitSeconds{5.0};
    playerData.reviewPromptShown = true;
    if (AppReview* review = AppReview::Instance()) review->RequestReviewPrompt();
}

}  // namespace nw
