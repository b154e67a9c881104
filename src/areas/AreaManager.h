#pragma once

#include <vector>

#include "Area.h"
#include "BuyAreaButton.h"
#include "core/base/AreaInfo.h"
#include "core/base/PlayerData.h"
#include "platform/Component.h"
#include "platform/FieldVisitor.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace nw {

/// One unlockable area: its state and its saved form.
class AreaManager : public Component {
    NW_COMPONENT(AreaManager)
public:
    bool isUnlocked = false;
    bool isComplete = false;
    bool isBuilding = false;
    int blocksDelivered = 0;
    bool isFocus = false;
    std::shared_ptr<AreaInfo> areaInfo;
    Ref<Area> area;
    Ref<BuyAreaButton> button;
    /// The area's playable content, woken when the area unlocks.
    Ref<GameObject> areaSocket;
    /// More of its content that cannot sit in the socket (the crypt on the floor below), woken with it.
    std::vector<Ref<GameObject>> activeObjects;
    /// The locked state's decorations, hidden when the area unlocks.
    std::vector<Ref<GameObject>> effects;
    AreaUpgradeInfo upgradesInfo;

    /// The current tap boost multiplier; 1 = none.
    float tapBoost() const { return tapBoost_; }
    /// Makes this the focused area: the others and every facility lose focus, the camera centres on it
    /// when asked, and the tab bar shows this area's tab.
    void Focus(bool centerCam);
    /// A tap on the area: raises the tap boost (the boost itself comes with the area's purchase).
    void Tapping() {}
    /// Checks whether every facility of the area is fully unlocked.
    virtual void CheckAreaCompletion() {}

    void Awake() override;
    virtual void SetIndex(int value) { ind = value; }
    int Index() const { return ind; }

    /// The load of one area; `data` is null when the save has no entry for it.
    void SetupData(const AreaData* data);
    void LoadUpgrades(const AreaData* data);
    void QuickUnlock();
    void StartBuilding();

    void VisitFields(FieldVisitor& v) override {
        v("areaInfo", areaInfo);
        v("area", area);
        v("button", button);
        v("areaSocket", areaSocket);
        v("activeObjects", activeObjects, {.maxLength = 256});
        v("effects", effects, {.maxLength = 256});
    }

protected:
    float tapBoost_ = 1.0f;

private:
    int ind = 0;
};

}  // namespace nw
