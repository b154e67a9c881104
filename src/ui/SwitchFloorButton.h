#pragma once

#include <string>

#include "core/base/Singleton.h"
#include "platform/Event.h"
#include "platform/FieldVisitor.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace nw {

class Button;
class CanvasGroup;
class Image;

/// The two-way switch between the surface and the crypt below it, on the heads-up display.
class SwitchFloorButton : public Singleton<SwitchFloorButton> {
    NW_COMPONENT(SwitchFloorButton)
public:
    Ref<Button> button;
    Ref<Image> icon;
    Ref<Image> arrowUp;
    Ref<Image> arrowDown;
    Color blue{0.2f, 0.45f, 0.95f, 1.0f};
    std::string surfaceSprite = "FloorSurface";
    std::string undergroundSprite = "FloorUnderground";
    Ref<CanvasGroup> canvasGroup;
    Ref<CanvasGroup> surfaceWarning;
    Ref<CanvasGroup> undergroundWarning;

    /// 0 while the surface is shown, -1 while the crypt is.
    int CurFloor() const { return curFloor; }

    void Active(bool active);
    /// A tap: the other floor.
    void Toggle();
    void SwitchToSurface();
    void SwitchToUnderground();
    void ShowSurfaceWarning(bool show);
    void ShowUndergroundWarning(bool show);

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    /// Tells the tab bar to keep its section through the switch.
    void MarkSwitch();
    /// Unfocuses the facilities and re-selects the current tab.
    void AfterSwitch();

    int curFloor = 0;
    Subscription tapped;
};

}  // namespace nw
