#pragma once

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"

namespace nw {

class Button;
class Popup;
class TextLabel;

/// The player's figures, run and lifetime, in a popup opened from the HUD. It sits on an object that
/// stays active, so the HUD button reaches it while the popup is closed.
class StatisticsScreen : public Component {
    NW_COMPONENT(StatisticsScreen)
public:
    Ref<Button> openButton;
    Ref<Button> closeButton;
    Ref<Popup> popup;
    Ref<TextLabel> runEarnedText;
    Ref<TextLabel> lifetimeEarnedText;
    Ref<TextLabel> timePlayedText;
    Ref<TextLabel> ascensionsText;
    Ref<TextLabel> bestIncomeText;
    Ref<TextLabel> pointsSpentText;

    void Open();
    void Close();
    /// Writes the saved figures into the labels.
    void Refresh();
    bool IsShown() const;

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    Subscription openTapped;
    Subscription closeTapped;
};

}  // namespace nw
