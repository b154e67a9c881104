/*
 * Shows two prestige figures side by side, those of the previous run and those this run would
 * give, and lets the player confirm or cancel. Show opens the popup and has Setup fill both texts,
 * so they are read afresh at each opening. Confirming hands over to PerksManager::Prestige, while
 * cancelling only hides the popup.
 */
#include "NextRunInfosPopup.h"

#include <cmath>

#include "PerksManager.h"
#include "Popup.h"
#include "core/base/NumberFormatter.h"
#include "core/base/PrestigePoints.h"
#include "core/base/SavedGame.h"
#include "platform/Button.h"
#include "platform/TextLabel.h"

namespace nw {

void NextRunInfosPopup::VisitFields(FieldVisitor& v) {
    v("laterPointsTxt", laterPointsTxt);
    v("currentPointsTxt", currentPointsTxt);
    v("popup", popup);
    v("confirmButton", confirmButton);
    v("cancelButton", cancelButton);
}

void NextRunInfosPopup::Awake() {
    if (Button* confirm = confirmButton.Get()) {
        // The manager is looked up at the moment of the tap, so it need not exist yet when this
        // runs.
        confirmed = confirm->onClick.Subscribe(*this, [] {
            if (PerksManager* manager = PerksManager::Instance()) manager->Prestige();
        });
    }
    if (Button* cancel = cancelButton.Get()) {
        cancelled = cancel->onClick.Subscribe(*this, [this] {
            if (Popup* shown = popup.Get()) shown->Hide();
        });
    }
}

void NextRunInfosPopup::Show() {
    if (Popup* shown = popup.Get()) shown->Show();
    Setup();
}

void NextRunInfosPopup::Setup() {
    const SavedGame* save = SavedGame::Current();
    // Without a save the previous run counts as 0, and the text still gets written.
    const double previous = save != nullptr ? save->Player_Data().prestigePointsInPreviousRun : 0.0;
    if (TextLabel* text = laterPointsTxt.Get())
        text->text = " +" + NumberFormatter::Format(previous, NumberFormat::Value);
    const PrestigePoints* points = PrestigePoints::Current();
    // Rounded down as in PerksManager::UpdateUI, so both screens show the same figure: 12.7 points
    // read as 12.
    const double now = points != nullptr ? std::floor(points->PrestigePointToGet()) : 0.0;
    if (TextLabel* text = currentPointsTxt.Get())
        text->text = "+" + NumberFormatter::Format(now, NumberFormat::Value) + " ";
}

}  // namespace nw
