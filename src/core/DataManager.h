#pragma once

#include <memory>
#include <string>
#include <vector>

#include "OfflineGains.h"
#include "build_scene/LevelGridSetupSO.h"
#include "build_scene/PiecesManagerSO.h"
#include "core/base/PlayerData.h"
#include "core/base/SavedGame.h"
#include "core/base/Singleton.h"
#include "core/save/SaveHistory.h"
#include "platform/EngineEvent.h"
#include "platform/FieldVisitor.h"
#include "platform/Ref.h"
#include "tutorial/TutorialStepName.h"

namespace nw {

class GameManager;

/// Owns the saved game: loads it at start-up, hands it out, and writes it back.
class DataManager : public Singleton<DataManager>, public SavedGame {
    NW_COMPONENT(DataManager)
public:
    static constexpr std::string_view Save_Key = "Save_Data";
    /// Prefix of the keys that keep save texts that could not be read.
    static constexpr std::string_view Backup_Key_Prefix = SaveHistory::Backup_Key_Prefix;
    /// Game seconds between two saves while playing.
    static constexpr double Autosave_Seconds = 30.0;
    /// A failed save is retried after this long, twice as long after each further failure, up to
    /// Longest_Retry_Seconds.
    static constexpr double First_Retry_Seconds = 1.0;
    static constexpr double Longest_Retry_Seconds = 60.0;
    /// How long the player is told that an earlier save was restored.
    static constexpr double Notice_Seconds = 20.0;

    Ref<GameManager> gameManager;
    std::shared_ptr<PiecesManagerSO> piecesManager;
    std::shared_ptr<LevelGridSetupSO> gridSetupSO;
    Ref<OfflineGains> offlineGainsScreen;
    std::vector<int> pieces;
    int minutesOffline = 0;

    static constexpr EngineEvent<DataManager, "OnLoaded"> OnLoaded{};
    static constexpr EngineEvent<DataManager, "TimeOffline", double> TimeOffline{};
    static constexpr EngineEvent<DataManager, "TutorialStart"> TutorialStart{};

    PlayerData& Player_Data() override { return playerData; }
    const PlayerData& Player_Data() const override { return playerData; }

    void LoadData();
    void SaveData();
    /// Saves are allowed once the introduction is over; a scene without a tutorial has none to wait for.
    bool SavingAllowed() const;
    void RequestSave() override;
    std::string SaveWarningText() const override;
    std::string SaveProblem() const override { return saveProblem; }
    SaveTransfer ExportSave(const std::filesystem::path& file) override;
    SaveTransfer ImportSave(const std::filesystem::path& file) override;
    void CalculateOfflineTime();
    /// Offers the earnings of the time away on the offline gains screen, when there are any.
    void CalculateOfflineGains();
    /// Two SilverCoin per whole minute away and unlocked area.
    static int OfflineGainsAmount(int minutes, int unlockedAreas);
    /// Ends the run in the record and writes it at once; the progress that outlives the run is
    /// gathered from the scene first. Only the first call of a hand-over writes.
    void PrestigeReset();
    /// From an ascension's reset until this scene is gone: its live state belongs to the old run and
    /// must not reach the save.
    bool HandingOver() const { return handingOver; }

    void CompleteTutorial(TutorialStepName step);
    bool HasCompletedTutorial(TutorialStepName step) const;
    void DeleteTutorialStepFromSave(TutorialStepName step);
    std::string LastTutorialStep() const;

    void AddBaseBlock(int count) override;
    void UpdateBlocksInScene(std::vector<int> blocks);
    void UpdateGridStatus(std::vector<bool> filled);
    void OnGridCompleted();
    int BuildingCount() const override;
    void ToggleHaptics();
    void ShowReviewPrompt() override;

    int ExecutionOrder() const override { return 1000; }
    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override;

private:
    GameManager* Game() const;
    /// Copies the live state of the scene into the record.
    void GatherRecord();
    /// The part of the live state that outlives a run: experience, Diamond, global upgrades, missions.
    void GatherLastingProgress();
    void WriteRecord();
    /// Time played and the best income seen, kept in the record as the game runs.
    void CountStatistics();
    /// Flushes the store and keeps track of failures and their retries.
    void FlushStore(bool force);
    void RetryFailedSave();
    /// The newest good save that still reads, for a saved text that does not.
    bool RestoreGoodSave(PlayerData& record);
    Task ReviewPromptTask();

    Subscription offlineGainsOnLoad;

    PlayerData playerData;
    bool loading = false;
    bool saveRequested = false;
    /// After an import the scene still plays the replaced record: it must not be saved over the import.
    bool imported = false;
    bool handingOver = false;
    double nextAutosave = 0.0;
    double nextRetry = 0.0;
    double retryDelay = First_Retry_Seconds;
    std::string saveProblem;
    std::string notice;
    double noticeUntil = 0.0;
};

}  // namespace nw
