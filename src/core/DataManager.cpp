/*
 * Keeps the player's record in playerData and moves it between the key-value store, save files and
 * the running scene. Awake runs LoadData, which reads the stored text or an earlier good one,
 * fills the managers and raises OnLoaded, upon which the offline offer is worked out. During play,
 * saves are requested by flag and done in LateUpdate: the live state is gathered into the record,
 * turned into JSON, staged in the store and flushed, with growing pauses after failures. The flags
 * loading, imported and handingOver decide whether the scene may still overwrite the record.
 */
#include "DataManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "BoostManager.h"
#include "GameManager.h"
#include "areas/AreaBuilder.h"
#include "build_scene/BuildManager.h"
#include "core/base/ConsumableManager.h"
#include "core/base/PlayerDataValidation.h"
#include "core/base/Rounding.h"
#include "core/save/SaveFile.h"
#include "platform/Debug.h"
#include "platform/JsonRecord.h"
#include "platform/LocalDateTime.h"
#include "progression/MissionManager.h"
#include "services/AnalyticsManager.h"
#include "services/AppReview.h"
#include "tutorial/TutorialManager.h"
#include "ui/CanvasManager.h"

namespace nw {

namespace {

std::string StepName(TutorialStepName step) {
    return std::string(EnumName(step));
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
    // Subscribed last of all, so the offer is worked out on the balances and areas just loaded.
    offlineGainsOnLoad = OnLoaded.Subscribe(*this, [this] { CalculateOfflineGains(); });
    LoadData();
}

void DataManager::Start() {
    TutorialStart.Raise();
}

void DataManager::Update() {
    pieces = playerData.blocksPerLevel;
    CountStatistics();
    const FrameTime& time = GetEngine().Time();
    if (time.time >= nextAutosave) {
        nextAutosave = time.time + Autosave_Seconds;
        saveRequested = true;
    }
    // Retries go by unscaled time, so a game clock that is slowed or stopped does not hold them
    // back.
    if (!saveProblem.empty() && time.unscaledTime >= nextRetry) RetryFailedSave();
}

void DataManager::CountStatistics() {
    const FrameTime& time = GetEngine().Time();
    PlayerStatistics& statistics = playerData.statistics;
    // A frame stalled by a debugger or a sleeping machine is not time played.
    statistics.secondsPlayed += static_cast<double>(std::min(time.unscaledDeltaTime, time.maximumDeltaTime));
    if (const GameManager* game = Game()) {
        statistics.bestIncomePerMinute = std::max(statistics.bestIncomePerMinute, game->IncomePerMinute());
    }
}

void DataManager::LateUpdate() {
    // Late, so that every request of the frame is in before the one save.
    if (!saveRequested) return;
    // Cleared before the save, so a request made while SaveData runs is kept for the next frame.
    saveRequested = false;
    SaveData();
}

void DataManager::RequestSave() {
    saveRequested = true;
}

void DataManager::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) SaveData();
}

void DataManager::OnApplicationQuit() {
    // An offer still on the screen was earned: it is paid now, and this save moves the time away past it.
    if (OfflineGains* screen = offlineGainsScreen.Get()) screen->CreditOffer();
    SaveData();
    // The last chance for a save that keeps failing, whatever its back-off says.
    if (!saveProblem.empty()) FlushStore(true);
}

bool DataManager::SavingAllowed() const {
    return HasCompletedTutorial(TutorialStepName::IntroEnd) || TutorialManager::Instance() == nullptr;
}

std::string DataManager::SaveWarningText() const {
    if (!saveProblem.empty()) {
        return fmt::format("Progress not saved: {}. Retrying.", saveProblem);
    }
    if (!notice.empty() && GetEngine().Time().unscaledTime < noticeUntil) return notice;
    return {};
}

bool DataManager::RestoreGoodSave(PlayerData& record) {
    const std::vector<std::string> texts = SaveHistory(GetEngine().Store()).GoodTexts();
    for (const std::string& text : texts) {
        if (ReadPlayerData(text, "the last good save", record)) return true;
    }
    return false;
}

void DataManager::LoadData() {
    loading = true;
    // A fresh load takes over whatever an import stored, so the block on saving is lifted here.
    // handingOver is left alone and lasts as long as this object.
    imported = false;
    PlayerData record;
    KeyValueStore& store = GetEngine().Store();
    SaveHistory history(store);
    bool firstStart = true;
    if (store.HasKey(Save_Key)) {
        const std::string text = store.GetString(Save_Key);
        if (ReadPlayerData(text, Save_Key, record)) {
            firstStart = false;
            history.RememberGood(text);
        } else {
            // The next save will overwrite Save_Key, so the unreadable text is first put under a
            // key of its own and flushed at once.
            const std::string key = history.KeepUnreadable(text, GetEngine().Now());
            store.Flush();
            if (RestoreGoodSave(record)) {
                firstStart = false;
                Debug::LogError(
                    fmt::format("The saved game could not be read; continuing from the last good "
                                "save. The unreadable text is kept under \"{}\".",
                                key));
                notice = "Last save unreadable: went back to the one before.";
                noticeUntil = GetEngine().Time().unscaledTime + Notice_Seconds;
            } else {
                Debug::LogError(
                    fmt::format("The saved game could not be read; starting a new game. The "
                                "unreadable text is kept under \"{}\".",
                                key));
            }
        }
    }
    // firstStart is also still true when a save existed but neither it nor an earlier one could be
    // read. A record that was read with 0 gold bars, such as one written by PrestigeReset, is not
    // topped up.
    if (firstStart) record.goldBars = 20.0;
    playerData = std::move(record);

    // playerData has to be in place by now, because the managers are filled from its fields. Areas
    // have to be loaded before OnLoaded, since the offline offer counts the unlocked ones.
    if (GameManager* game = Game()) {
        game->LoadPlayerStatus(playerData.playerXP);
        game->LoadGlobalUpgrades(&playerData.globalUpgradeInfo);
        game->LoadAreas(playerData.savedAreaData);
        game->CheckGameLevelCompletion(playerData.progressionResources);
    }
    if (MissionManager* missions = MissionManager::Instance()) missions->Load(playerData.missionsInfo);
    // Sets minutesOffline, which CalculateOfflineGains reads as soon as OnLoaded is raised below.
    // loading is cleared before that event too, so a listener may already save.
    CalculateOfflineTime();
    nextAutosave = GetEngine().Time().time + Autosave_Seconds;
    loading = false;
    OnLoaded.Raise();
}

// Every way out raises TimeOffline, with zero when no time away can be told, so listeners need no
// case of their own. An empty lastLogin is a normal state, left for instance by PrestigeReset, and
// gives no warning.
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
    // In floating point: the two times may lie further apart than the clock's own type can count.
    using Seconds = std::chrono::duration<double>;
    double seconds =
        Seconds(GetEngine().Now().time_since_epoch()).count() - Seconds(last->time_since_epoch()).count();
    if (seconds < 0.0) {
        // A clock set back must not take anything away: no time passed as far as the game knows.
        Debug::LogWarning("The clock is behind the last save (" + playerData.lastLogin + "); no time away.");
        seconds = 0.0;
    }
    // Only whole minutes count: 119 seconds divide to 1.98 and are cut to 1, while 59 seconds give
    // 0 and so no offer. The event still carries the exact seconds.
    minutesOffline = SaturateToInt32(std::trunc(seconds / 60.0));
    Debug::Log("Minutes offline: " + std::to_string(minutesOffline));
    TimeOffline.Raise(seconds);
}

// 90 minutes away with 3 areas unlocked give 90 x 3 x 2 = 540. The product is formed in float, so
// it cannot overflow an int before SaturateToInt32 brings it into range.
int DataManager::OfflineGainsAmount(int minutes, int unlockedAreas) {
    return SaturateToInt32(static_cast<float>(minutes) * static_cast<float>(unlockedAreas) * 2.0f);
}

void DataManager::CalculateOfflineGains() {
    OfflineGains* screen = offlineGainsScreen.Get();
    const GameManager* game = Game();
    const int amount =
        minutesOffline > 0 ? OfflineGainsAmount(minutesOffline, game ? game->GetUnlockedAreaAmount() : 0) : 0;
    if (amount <= 0) {
        if (screen != nullptr) screen->GetGameObject().SetActive(false);
        return;
    }
    // Without a screen nothing is offered, and the tutorial has nothing to wait for.
    if (screen == nullptr) return;
    if (TutorialManager* tutorial = TutorialManager::Instance()) tutorial->canShowTutorial = false;
    // The amount is set before the screen is activated, so it does not open on an old figure.
    screen->SetOfflineGains(static_cast<float>(amount));
    screen->GetGameObject().SetActive(true);
    Debug::Log("Money Earned: " + std::to_string(amount));
}

// Gathers the scene into the record, then writes it. Until IntroEnd is completed nothing is
// written, so a game closed during the introduction leaves the stored save as it was. After an
// import or a prestige reset the scene still shows the replaced run, and gathering it would undo
// the new record.
void DataManager::SaveData() {
    // A save from inside the load would write a half-built record.
    if (loading || imported || handingOver) return;
    if (!SavingAllowed()) return;
    GatherRecord();
    WriteRecord();
}

// A manager that is absent leaves its fields at their last values, so a scene without it does not
// wipe what was saved.
void DataManager::GatherRecord() {
    playerData.lastLogin = LocalDateTime::Format(GetEngine().Now());
    if (BoostManager* boosts = BoostManager::Instance()) playerData.boostData = boosts->currentActiveBoost;
    if (ConsumableManager* money = ConsumableManager::Instance()) {
        playerData.goldBars = money->goldBar.value;
        playerData.silverCoins = money->silverCoin.value;
    }
    GatherLastingProgress();
    if (GameManager* game = Game()) {
        // Place in this list is the only link between a saved area and its manager, as LoadAreas
        // matches them by index. An empty slot therefore still adds a blank entry: with slots A,
        // none, C, the data of C stays at index 2.
        std::vector<AreaData> areas;
        for (const Ref<AreaManager>& manager : game->areaManagers) {
            AreaData saved;
            if (manager) {
                saved.isUnlocked = manager->isUnlocked;
                saved.isComplete = manager->isComplete;
                saved.isBuilding = manager->isBuilding;
                saved.blocksDelivered = manager->blocksDelivered;
                // Worker counts line up with the facility list in the same way, with 0 for an
                // empty slot. A locked area saves no counts at all.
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
}

// Separate from GatherRecord because PrestigeReset needs just this part: the coins and areas of
// the ended run must not be read from the scene again.
void DataManager::GatherLastingProgress() {
    if (ConsumableManager* money = ConsumableManager::Instance()) playerData.diamond = money->diamond.value;
    if (GameManager* game = Game()) {
        playerData.playerXP = game->currentPlayerXP();
        GlobalUpgradeInfo levels;
        if (game->globalUpgrade) {
            for (const Ref<Upgradable>& upgrade : game->globalUpgrade->globalUpgradesArray) {
                levels.globalUpgradeLevels.push_back(upgrade ? upgrade->CurrentLevel() : 0);
            }
        }
        playerData.globalUpgradeInfo = std::move(levels);
    }
    if (MissionManager* missions = MissionManager::Instance()) playerData.missionsInfo = missions->Save();
}

// Tests none of the flags that block saving, so callers have to. PrestigeReset relies on this to
// write while handingOver is set.
void DataManager::WriteRecord() {
    MakeAmountsSound(playerData, "the game being saved");
    GetEngine().Store().SetString(Save_Key, ToJsonText(playerData));
    FlushStore(false);
}

// The pauses after failures in a row are 1, 2, 4, 8, 16, 32 and then 60 seconds, because 64 is cut
// to Longest_Retry_Seconds. A success sets the pause back to 1, and force skips the wait.
void DataManager::FlushStore(bool force) {
    const double now = GetEngine().Time().unscaledTime;
    // While saves fail, the store keeps what is staged; it goes out with the next retry.
    if (!force && !saveProblem.empty() && now < nextRetry) return;
    KeyValueStore& store = GetEngine().Store();
    if (store.Flush()) {
        if (!saveProblem.empty()) Debug::Log("The game is saved again");
        saveProblem.clear();
        retryDelay = First_Retry_Seconds;
        return;
    }
    saveProblem = store.LastFlushError();
    // saveProblem doubles as the mark that saving is failing. Left empty after a failure, it would
    // show no warning and start no retry.
    if (saveProblem.empty()) saveProblem = "the store refused the write";
    nextRetry = now + retryDelay;
    Debug::LogError(
        fmt::format("The game could not be saved ({}); trying again in {:g} s", saveProblem, retryDelay));
    retryDelay = std::min(retryDelay * 2.0, Longest_Retry_Seconds);
}

void DataManager::RetryFailedSave() {
    FlushStore(false);
}

SaveTransfer DataManager::ExportSave(const std::filesystem::path& file) {
    // The export holds the state of this moment, not that of the last save. After an import or
    // during a hand-over the record is used as it stands, since the scene belongs to the old run.
    if (!loading && !imported && !handingOver) GatherRecord();
    const std::string text = SaveFile::Write(ToJsonText(playerData));
    const std::filesystem::path temporary = file.string() + ".part";
    {
        // The text goes to a file beside the target and is renamed over it only once fully
        // written, so a failed write leaves an earlier export intact. The block closes the stream
        // before the rename, which some systems refuse for an open file.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) return {false, fmt::format("cannot write {}", temporary.string())};
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (ec) return {false, fmt::format("cannot write {}: {}", file.string(), ec.message())};
    Debug::Log(fmt::format("Saved game exported to {}", file.string()));
    return {true, {}};
}

SaveTransfer DataManager::ImportSave(const std::filesystem::path& file) {
    constexpr std::uintmax_t kLargestFile = 64u << 20;
    std::error_code ec;
    // The size is checked before anything is read, so an oversized file does not fill memory. The
    // limit is 64 x 1,048,576 = 67,108,864 bytes.
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) return {false, fmt::format("cannot read {}: {}", file.string(), ec.message())};
    if (size > kLargestFile) return {false, fmt::format("{} is too large for a saved game", file.string())};
    std::ifstream in(file, std::ios::binary);
    std::stringstream contents;
    contents << in.rdbuf();
    if (!in) return {false, fmt::format("cannot read {}", file.string())};

    std::string recordText;
    SaveTransfer checked = SaveFile::Read(contents.str(), recordText);
    PlayerData record;
    std::vector<std::string> problems;
    if (checked.ok && !ReadPlayerData(recordText, file.string(), record, &problems)) {
        checked = {false, "the record is not readable"};
    }
    // Stricter than LoadData: there a record counts once ReadPlayerData accepts it, here a single
    // reported problem refuses it. Up to this point neither the store nor playerData has been
    // touched.
    if (checked.ok && !problems.empty()) checked = {false, "the record has a bad value: " + problems.front()};
    if (!checked.ok) {
        Debug::LogError(fmt::format("Not importing {}: {}", file.string(), checked.reason));
        return checked;
    }

    KeyValueStore& store = GetEngine().Store();
    if (store.HasKey(Save_Key)) SaveHistory(store).RememberGood(store.GetString(Save_Key));
    store.SetString(Save_Key, ToJsonText(record));
    if (!store.Flush()) return {false, "the saved game could not be written: " + store.LastFlushError()};
    // The record in memory changes only after the flush has succeeded. From then on imported
    // blocks SaveData until LoadData runs again.
    playerData = std::move(record);
    imported = true;
    Debug::Log(fmt::format("Saved game imported from {}", file.string()));
    return {true, {}};
}

void DataManager::PrestigeReset() {
    if (handingOver) return;
    handingOver = true;
    // What outlives the run may have moved since the last save; the save does not run again before
    // the reload, so it is taken now or lost.
    if (!loading && !imported) GatherLastingProgress();
    // What is cleared from here on belongs to the ended run; experience, Diamond, global upgrades
    // and missions stay. An empty lastLogin means no time away at the next load, and an empty
    // savedAreaData makes LoadAreas open the first area afresh.
    playerData.silverCoins = 0.0;
    playerData.goldBars = 0.0;
    playerData.lastLogin.clear();
    playerData.boostData = FlyingBoostData{};
    playerData.savedAreaData.clear();
    playerData.savedBuilderData = AreaData{};
    playerData.offlineTimeLevel = 0;
    playerData.builderSpeedLevel = 0;
    // Written as ended: a game closed before the new run starts must not offer the same earnings twice.
    playerData.totalMoneyEarned = 0.0;
    WriteRecord();
}

void DataManager::CompleteTutorial(TutorialStepName step) {
    // Steps are saved by name: renumbering the enum leaves old saves valid, while renaming a step
    // makes it count as not completed.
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
    if (held >= kMaxBlocksHeld) return;
    if (playerData.blocksPerLevel.empty()) {
        // A record without levels gets one slot for each piece, and at least one, because index 0
        // is used right after.
        const std::size_t levels = piecesManager ? piecesManager->pieces.size() : 0;
        playerData.blocksPerLevel.assign(std::max<std::size_t>(levels, 1), 0);
    }
    int& first = playerData.blocksPerLevel[0];
    // Added in long long and then clamped: 3 blocks and a count of -5 give 0, not -2, and a huge
    // total stops at INT_MAX.
    first = static_cast<int>(std::clamp<long long>(static_cast<long long>(first) + count, 0, INT_MAX));
    if (CanvasManager* canvas = CanvasManager::Instance()) canvas->UpdateBlockText();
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
    // Raised first, so the events carry the new number: going from 2 to 3 sends "Building 3
    // Complete" and "BuildComplete:Building003".
    playerData.lastBuiltIndex += 1;
    const int index = playerData.lastBuiltIndex;
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) {
        const std::string name = fmt::format("Building {} Complete", index);
        analytics->FireOrcaAnalyticsEvent(AnalyticType::Complete, index, name, 1);
        analytics->FireProgressionAnalyticsEvent(ProgressionStatus::Complete, name, "", -1);
        analytics->FireDesignAnalyticsEvent(fmt::format("BuildComplete:Building{:03}", index), 1.0f);
    }
}

int DataManager::BuildingCount() const {
    return gridSetupSO ? gridSetupSO->FirstLevelGridCount() : 0;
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
    // Set whether or not an AppReview exists, so without one the prompt counts as shown too.
    playerData.reviewPromptShown = true;
    if (AppReview* review = AppReview::Instance()) review->RequestReviewPrompt();
}

}  // namespace nw
