#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"

namespace nw {

class Button;
class Image;

/// The settings switch for haptic feedback: its icon shows the saved state, and switching on plays a
/// pulse so the player feels what they chose.
class HapticsButton : public Component {
    NW_COMPONENT(HapticsButton)
public:
    void ToggleHaptics();

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Redraw();

    Ref<Image> buttonIcon;
    Ref<Button> button;
    std::string hapticsOnSprite = "HapticsOn";
    std::string hapticsOffSprite = "HapticsOff";
    Subscription tapped;
};

}  // namespace nw
