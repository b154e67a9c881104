#pragma once

#include <memory>
#include <string>
#include <vector>

#include "areas/AreaManager.h"
#include "areas/BuildRegion.h"
#include "core/base/Economy.h"
#include "core/base/GainsSO.h"
#include "core/base/IncomeMeter.h"
#include "core/base/PlayerData.h"
#include "core/base/PlayerDataSO.h"
#include "core/base/PlayerProgress.h"
#include "core/base/SavedGame.h"
#include "core/base/Singleton.h"
#include "core/base/WorkSpotsValues.h"
#include "platform/EngineEvent.h"
#include "platform/FieldVisitor.h"
#include "platform/Ref.h"
#include "production/Character.h"
#include "production/CharacterLooks.h"
#include "production/CharacterVisualSO.h"
#include "production/Facility.h"
#include "production/HireWorker.h"
#include "production/MoneyFacility.h"
#include "production/StarterStorage.h"
#include "production/StorageFacility.h"
#include "progression/base/GlobalUpgrade.h"
#include "progression/base/UpgradeHost.h"
#include "progression/base/WorkerHireUpgradesSO.h"

namespace nw {

class DataManager;

/// The hub of the economy: money for finished work, experience and levels, the saved global
/// upgrades and areas, the next area on offer, and the SilverCoin cap. The layers below reach it
/// through the interfaces it implements.
class GameManager : public Singleton<GameManager>,
                    public Economy,
                    public UpgradeHost,
                    public CharacterLooks,
                    public StarterStorage,
                    public PlayerProgress {
    NW_COMPONENT(GameManager)
public:
    /// Designer switch: grants 10 experience once and clears itself.
    bool GainXp = false;
    int targetResourceAmount = 0;
    Ref<DataManager> data;
    std::shared_ptr<PlayerDataSO> playerDataSO;
    std::shared_ptr<GainsSO> gainsSO;
    Ref<GlobalUpgrade> globalUpgrade;
    Ref<HireWorker> hireWorker;
    Ref<BuildRegion> buildRegion;
    std::shared_ptr<WorkSpotsValues> workSpotsValues;
    std::shared_ptr<CharacterVisualSO> characterVisualSO;
    Ref<StorageFacility> cycleStartStorageFacility;
    std::vector<Ref<AreaManager>> areaManagers;
    std::vector<Ref<MoneyFacility>> moneyFacilities;
    float divideQualityLevelBy = 2.0f;
    int minUpgradesToAppReview = 10;

    static constexpr EngineEvent<GameManager, "OnXPGained"> OnXPGained{};

    int currentPlayerXP() const { return currentPlayerXP_; }
    int Player_Level() const override { return playerLevel_; }
    bool Redeemed_Reward() const { return false; }
    int Block_Amount() const override;
    int Block_MaxCap() const { return 10; }
    bool IsBlocksAtMaxCapacity() const override { return Block_Amount() >= SavedGame::kMaxBlocksHeld; }
    double IncomePerMinute() const override { return income_.PerMinute(); }

    // Money.
    float GenerateMoney(const AreaManager* manager, Facility::FacilityType facilityType,
                        float workspotGainsMultiplier, float bonusAdder);
    /// The same for the manager of that area.
    float GenerateMoney(const GameArea* area, FacilityType facilityType, float workspotGainsMultiplier,
                        float bonusAdder) override;
    int GenerateMoney(float gains) override;
    float GetBaseGains(const AreaManager* manager, Facility::FacilityType facilityType) const;
    float GetBaseGains(const GameArea* area, FacilityType facilityType) const override;
    float GetDirtyMoneyCap() const;
    float DivideQualityLevelBy() const override { return divideQualityLevelBy; }
    const WorkSpotsValues* GetWorkSpotsValues() const override { return workSpotsValues.get(); }
    int MinUpgradesToAppReview() const override { return minUpgradesToAppReview; }
    void CountEarnings(const GameArea* area, double amount) override;
    /// SilverCoin credited since the scene loaded, by the area's place in areaManagers.
    const std::vector<double>& EarnedByArea() const { return earnedByArea_; }
    /// SilverCoin credited since the scene loaded to no area: the build scene, level rewards, the tick.
    double EarnedElsewhere() const { return earnedElsewhere_; }

    // Experience and levels.
    void GainPlayerXP(int amount) override;
    void LoadPlayerStatus(int xp);
    void CalculatePlayerLevel();
    void GainReward();
    Reward GetNextlevelReward() const override;
    std::string GetCurrentXPAsString() const override;
    float GetNextLevelCompletionRatio() const override;

    // Loading.
    void LoadGlobalUpgrades(const GlobalUpgradeInfo* info);
    void LoadAreas(const std::vector<AreaData>& saved);
    void CheckGameLevelCompletion(int resourcesCollected);

    // Areas.
    void CheckNextAreaToUnlock() override;
    bool GetUnlock(int index) const override;
    int GetUnlockedAreaAmount() const;
    void FocusOnArea(AreaManager& area, bool centerCam);
    /// FocusOnArea for the area at that place in areaManagers; an unknown index focuses nothing.
    void FocusArea(int index, bool centerCam) override;
    void UnfocusAllAreas() override;
    void UnfocusAllFacilities() override;
    void ActivateOfflineUpgradeFeedback() override;
    bool CanFocus() const override;
    void UpdateRegionVisuals();

    // Workers and characters.
    GlobalUpgrade* GlobalUpgrades() const override { return globalUpgrade.Get(); }
    void AddNewWorker(WorkerSpawnInfoType type) override;
    void AddResourcesToStarterStorage(int amount) override;
    void ChangeClientAppearance(Character& character) override;
    void ChangeWorkerAppearance(Character& character) override;
    void ChangeMafiaAppearance(Character& character) override;

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    int LevelCount() const;
    int Requirement(int level) const;
    void LimitDirtyMoney();
    void Dress(Character& character, CharacterKind kind);
    /// The place of `manager` in areaManagers, or -1.
    int AreaPosition(const AreaManager* manager) const;
    /// Drops an area listed twice and prices an unpriced area like the one before it, each with a log line.
    void CheckAreaList();
    void CountEarnings(int areaPosition, double amount);
    void CreditMoney(double amount);
    Task NextAreaCheck();

    int currentPlayerXP_ = 0;
    int playerLevel_ = 0;
    IncomeMeter income_;
    std::vector<double> earnedByArea_;
    double earnedElsewhere_ = 0.0;
    Subscription incrementSubscription;
};

}  // namespace nw
