/*
 * Runs a countdown in a popup and holds the caller's completion until the skip control is pressed.
 * StartRv stores the completion and starts the Countdown coroutine, which shows the panel with the
 * button locked, counts down in the label and then unlocks the button. A tap then reaches Hide,
 * which runs the completion and closes the panel.
 */
#include "FakeRvPopup.h"

#include <string>
#include <utility>

#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/TextLabel.h"
#include "progression/Popup.h"

namespace nw {

void FakeRvPopup::VisitFields(FieldVisitor& v) {
    v("popup", popup);
    v("skip", skip);
    v("skipButton", skipButton);
    v("timerTxt", timerTxt);
}

void FakeRvPopup::Awake() {
    if (Button* button = skipButton.Get()) skipTapped = button->onClick.Subscribe(*this, [this] { Hide(); });
}

void FakeRvPopup::OnDestroy() {
    skipTapped.Reset();
}

void FakeRvPopup::StartRv(std::function<void()> onComplete) {
    // Replaces a completion still waiting from an earlier start; the replaced one does not run.
    callback = std::move(onComplete);
    // A countdown left over from an earlier start would keep writing to the same label and unlock
    // the button too early.
    StopAllCoroutines();
    StartCoroutine(Countdown());
}

void FakeRvPopup::Show() {
    if (Popup* panel = popup.Get()) panel->Show();
    if (GameObject* area = skip.Get()) area->SetActive(false);
    if (Button* button = skipButton.Get()) button->interactable = false;
}

void FakeRvPopup::Hide() {
    // Taken first: the completion runs once per start, however often the control is pressed.
    std::function<void()> complete = std::exchange(callback, nullptr);
    if (complete) complete();
    if (Popup* panel = popup.Get()) panel->Hide();
}

Task FakeRvPopup::Countdown() {
    Show();
    if (GameObject* area = skip.Get()) area->SetActive(true);
    // Shows 5, 4, 3, 2, 1 for one second each, so the button unlocks about five seconds after the
    // start.
    for (int second = Countdown_From; second >= 1; --second) {
        if (TextLabel* label = timerTxt.Get()) label->text = std::to_string(second);
        co_await WaitSeconds{1.0};
    }
    if (TextLabel* label = timerTxt.Get()) label->text = "SKIP";
    if (Button* button = skipButton.Get()) button->interactable = true;
}

}  // namespace nw
