#pragma once

#include <functional>

#include "core/base/Singleton.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/Task.h"

namespace nw {

class Button;
class GameObject;
class Popup;
class TextLabel;

/// A five-second countdown that stands where a rewarded video would play; its counter then turns into
/// a skip control that closes it and runs what the caller asked for.
class FakeRvPopup : public Singleton<FakeRvPopup> {
    NW_COMPONENT(FakeRvPopup)
public:
    static constexpr int Countdown_From = 5;

    Ref<Popup> popup;

    /// Opens the countdown; `onComplete` runs once, when the player skips at its end.
    void StartRv(std::function<void()> onComplete);
    void Show();
    /// The skip control: runs the completion, then closes.
    void Hide();

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

private:
    Task Countdown();

    Ref<GameObject> skip;
    Ref<Button> skipButton;
    Ref<TextLabel> timerTxt;
    std::function<void()> callback;
    Subscription skipTapped;
};

}  // namespace nw
