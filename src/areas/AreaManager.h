#pragma once

#include <memory>
#include <vector>

#include "Area.h"
#include "core/base/AreaInfo.h"
#include "core/base/PlayerData.h"
#include "progression/base/UpgradeType.h"
#include "platform/Animator.h"
#include "platform/FieldVisitor.h"
#include "platform/GameObject.h"
#include "platform/ParticleSystem.h"
#include "platform/Ref.h"
#include "production/BlockDeliveryTarget.h"
#include "production/Facility.h"

namespace nw {

class AreaBuilder;
class BuyAreaButton;
class PyramidLayers;

/// One area of the world: locked, being built or unlocked, its price, the construction of its pyramid
/// by a builder area, the tap boost of its work spots, and its saved upgrade record.
class AreaManager : public BlockDeliveryTarget {
    NW_COMPONENT(AreaManager)
public:
    std::shared_ptr<AreaInfo> areaInfo;
    /// Receives "Click" on a full unlock; disabled on a quick unlock.
    Ref<Animator> anim;
    /// The area's playable content, woken when the area unlocks.
    Ref<GameObject> areaSocket;
    /// More of its content that cannot sit in the socket (the crypt on the floor below), woken with it.
    std::vector<Ref<GameObject>> activeObjects;
    /// The builder area that raises this area's pyramid; an area without one can be bought at once.
    Ref<AreaBuilder> areaBuilder;
    Ref<Area> area;
    /// The locked state's decorations, hidden when the area unlocks.
    std::vector<Ref<GameObject>> effects;
    Ref<BuyAreaButton> button;
    float builderPrice = 0.0f;
    int blocksNeeded = 0;
    Ref<PyramidLayers> pyramidLayers;
    Ref<GameObject> focusFx;
    Ref<ParticleSystem> unlockEffect;
    Ref<Facility> houseSpawn;
    int blocksDelivered = 0;
    bool isUnlocked = false;
    bool isComplete = false;
    bool isBuilding = false;
    bool isFocus = false;
    /// Areas unlocked together with this one.
    std::vector<Ref<AreaManager>> groupedAreaManagers;
    /// Game time of the last tap or decay step of the tap boost.
    float currentTime = 0.0f;
    float tapDelayTime = 0.75f;
    int tapCount = 0;
    int tapCountForTutorial = 3;
    Ref<ParticleSystem> tapBoostFx;
    AreaUpgradeInfo upgradesInfo;

    /// The current tap boost multiplier; 1 = none.
    float tapBoost() const { return tapBoost_; }
    /// 1.5, raised by the Tap Boost perk.
    float maxTapBoost() const;
    /// What one tap adds and one decay step takes: 0.2, raised by the Tap Boost perk.
    float TapBoostStep() const;

    virtual void SetIndex(int value) { ind = value; }
    int Index() const { return ind; }

    /// The load of one area; `data` is null when the save has no entry for it.
    void SetupData(const AreaData* data);
    void LoadUpgrades(const AreaData* data);
    /// Opens the area without ceremony: the load of an area saved as unlocked, and the first area.
    void QuickUnlock();
    /// Opens a bought area: its animation, effect, icon and the next area's offer.
    void FullUnlock();
    /// Starts the construction of the area's pyramid: the builder area wakes and delivers blocks.
    void StartBuilding();
    /// A builder worker's delivery reached this area's pyramid.
    void DeliverBlocks();
    /// Locked, and the area before it is unlocked (always for the first area).
    bool CanStartBuilding() const;
    /// Enough blocks are delivered, or the area needs no builder.
    bool CanBeUnlocked() const;
    /// Reports a fully unlocked area to analytics; every facility unlocking a worker asks.
    virtual void CheckAreaCompletion();

    /// Makes this the focused area: the others and every facility lose focus, the camera centres on it
    /// when asked, and the tab bar shows this area's tab.
    void Focus(bool centerCam);
    /// One tap of the tap boost.
    void Tapping();
    void OnFinishedUpgrade(UpgradeType type);
    void OnFinishedUnlock() {}

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnTap() override;
    /// An area's own pyramid is raised by its builder, never by a delivery to the area itself.
    void BuilderDelivered() override {}
    void VisitFields(FieldVisitor& v) override;

protected:
    /// Unlocks this area and, once each, the areas grouped with it; `visited` stops groups that list
    /// each other from going round for ever.
    void UnlockGroup(bool full, std::vector<const AreaManager*>& visited);
    void UpdatePyramid();

    float tapBoost_ = 1.0f;

private:
    void QuickUnlockSelf();
    void FullUnlockSelf();

    int ind = 0;
};

}  // namespace nw
