#pragma once

#include <vector>

#include "PlayerData.h"
#include "Singleton.h"
#include "areas/AreaManager.h"
#include "areas/BuildRegion.h"
#include "platform/Event.h"
#include "platform/FieldVisitor.h"
#include "platform/Ref.h"
#include "progression/GlobalUpgrade.h"

namespace nw {

class DataManager;

/// The hub of the economy: experience and levels, global upgrades, areas and money.
class GameManager : public Singleton<GameManager> {
    NW_COMPONENT(GameManager)
public:
    int targetResourceAmount = 0;
    Ref<DataManager> data;
    Ref<GlobalUpgrade> globalUpgrade;
    Ref<BuildRegion> buildRegion;
    std::vector<Ref<AreaManager>> areaManagers;
    float divideQualityLevelBy = 2.0f;
    int minUpgradesToAppReview = 10;

    static inline Event<> OnXPGained;

    int currentPlayerXP() const { return currentPlayerXP_; }
    int Player_Level() const { return playerLevel_; }
    int Block_Amount() const;
    int Block_MaxCap() const { return 10; }
    bool IsBlocksAtMaxCapacity() const { return Block_Amount() > 9; }

    void LoadPlayerStatus(int xp);
    void CalculatePlayerLevel();
    void LoadGlobalUpgrades(const GlobalUpgradeInfo* info);
    void LoadAreas(const std::vector<AreaData>& saved);
    void CheckGameLevelCompletion(int resourcesCollected);

    void VisitFields(FieldVisitor& v) override;

private:
    int currentPlayerXP_ = 0;
    int playerLevel_ = 0;
};

}  // namespace nw
