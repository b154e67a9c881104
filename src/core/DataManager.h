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
    static constexpr std::string_view Backup_Key_Prefix = "Save_Data_Unreadable_";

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
    void CalculateOfflineTime();
    void CalculateOfflineGains();
    void PrestigeReset();

    void CompleteTutorial(TutorialStepName step);
    bool HasCompletedTutorial(TutorialStepName step) const;
    void DeleteTutorialStepFromSave(TutorialStepName step);
    std::string LastTutorialStep() const;

    void AddBaseBlock(int count) override;
    void UpdateBlocksInScene(std::vector<int> blocks);
    void UpdateGridStatus(std::vector<bool> filled);
    void OnGridCompleted();
    bool HaveAvailableGrid() const;
    void ToggleHaptics();
    void ShowReviewPrompt() override;

    int ExecutionOrder() const override { return 1000; }
    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override;

private:
    GameManager* Game() const;
    void WriteRecord();
    void KeepUnreadableSave(const std::string& text);
    Task ReviewPromptTask();

    PlayerData playerData;
    bool loading = false;
};

}  // namespace nw
