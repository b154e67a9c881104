/*
 * Fills a popup with figures read from the saved game. Open refreshes the labels before showing
 * the popup, so it appears with current values, and Update refreshes them again on each frame
 * while it is shown. The figures are not cached here: Refresh takes them from the record, formats
 * them and passes them to Write.
 */
#include "StatisticsScreen.h"

#include <algorithm>
#include <string>

#include "core/base/NumberFormatter.h"
#include "core/base/SavedGame.h"
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/TextLabel.h"
#include "progression/Popup.h"

namespace nw {

namespace {

// Takes the text by value so that a temporary can be moved into the label instead of copied. A
// label that is not set is skipped, so a layout may leave some figures out.
void Write(const Ref<TextLabel>& label, std::string text) {
    if (TextLabel* target = label.Get()) target->text = std::move(text);
}

std::string Amount(double value) {
    return NumberFormatter::Format(value, NumberFormat::Value);
}

}  // namespace

void StatisticsScreen::VisitFields(FieldVisitor& v) {
    v("openButton", openButton);
    v("closeButton", closeButton);
    v("popup", popup);
    v("runEarnedText", runEarnedText);
    v("lifetimeEarnedText", lifetimeEarnedText);
    v("timePlayedText", timePlayedText);
    v("ascensionsText", ascensionsText);
    v("bestIncomeText", bestIncomeText);
    v("pointsSpentText", pointsSpentText);
}

void StatisticsScreen::Awake() {
    if (Button* button = openButton.Get()) openTapped = button->onClick.Subscribe(*this, [this] { Open(); });
    if (Button* button = closeButton.Get())
        closeTapped = button->onClick.Subscribe(*this, [this] { Close(); });
}

void StatisticsScreen::OnDestroy() {
    openTapped.Reset();
    closeTapped.Reset();
}

// The time played ticks while the popup is open.
void StatisticsScreen::Update() {
    if (IsShown()) Refresh();
}

// Asks the popup's object instead of keeping a flag, so the refreshing also stops when the popup
// is hidden by something other than Close, or when one of its parents is inactive.
bool StatisticsScreen::IsShown() const {
    const Popup* shown = popup.Get();
    return shown != nullptr && shown->GetGameObject().ActiveInHierarchy();
}

void StatisticsScreen::Open() {
    Refresh();
    if (Popup* shown = popup.Get()) shown->Show();
}

void StatisticsScreen::Close() {
    if (Popup* shown = popup.Get()) shown->Hide();
}

void StatisticsScreen::Refresh() {
    const SavedGame* save = SavedGame::Current();
    // Without a saved game the labels keep the text they had.
    if (save == nullptr) return;
    const PlayerData& record = save->Player_Data();
    const PlayerStatistics& statistics = record.statistics;
    Write(runEarnedText, Amount(record.totalMoneyEarned));
    // A save from before the lifetime total was kept still counts this run in it.
    Write(lifetimeEarnedText, Amount(std::max(statistics.lifetimeMoneyEarned, record.totalMoneyEarned)));
    const std::string played = NumberFormatter::Format(statistics.secondsPlayed, NumberFormat::Time);
    // Where the formatter returns an empty string, the label reads 0s instead of going blank.
    Write(timePlayedText, played.empty() ? "0s" : played);
    // The number of ascensions is written in plain digits, without the value formatting that
    // Amount applies to the other figures.
    Write(ascensionsText, std::to_string(statistics.ascensions));
    Write(bestIncomeText, Amount(statistics.bestIncomePerMinute));
    Write(pointsSpentText, Amount(statistics.prestigePointsSpent));
}

}  // namespace nw
