/*
 * Shows a gain as a floating "+value" label. SetFeedbackText hides the label, writes the number,
 * stops running tweens and calls ShowText, which starts the rise, the punch and the fades. When
 * the rise completes, the text hands itself to the display in `manager`, if there is one. A world
 * text also turns its canvas to the camera while it rises and restarts from the position that
 * Start recorded.
 */
#include "FeedbackText.h"

#include "core/base/NumberFormatter.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/TextLabel.h"
#include "platform/Tweens.h"
#include "ui/base/HeadsUpDisplay.h"

namespace nw {

namespace {

void SetAlpha(Graphic* graphic, float alpha) {
    if (graphic != nullptr) graphic->color.a = alpha;
}

}  // namespace

void FeedbackText::VisitFields(FieldVisitor& v) {
    v("text", text);
    v("rect", rect);
    v("coin", coin);
    v("manager", manager);
    v("distanceY", distanceY);
    v("world", world);
}

void FeedbackText::Start() {
    if (world) FaceCamera();
    if (RectTransform* r = rect.Get()) originalPos = r->anchoredPosition;
}

void FeedbackText::FaceCamera() {
    // The canvas turns, not the label: an element only turns about the canvas's depth axis.
    const RectTransform* r = rect.Get();
    const Canvas* canvas = r != nullptr ? r->RootCanvas() : nullptr;
    facing.Face(canvas != nullptr ? canvas->GetTransform() : GetTransform());
}

void FeedbackText::SetFeedbackText(float value) {
    SetAlpha(text.Get(), 0.0f);
    if (Image* icon = coin.Get()) icon->SetEnabled(true);
    GetTransform().SetLocalScale(Vector3(1.0f));
    if (world) FaceCamera();
    if (TextLabel* label = text.Get())
        label->text = "+" + NumberFormatter::Format(value, NumberFormat::Value);
    // The old tweens must stop before ShowText overwrites their handles; after that nothing here
    // could kill them, and they would go on moving and fading the same label.
    KillAll();
    ShowText();
}

void FeedbackText::ShowText() {
    TextLabel* label = text.Get();
    RectTransform* r = rect.Get();
    SetAlpha(label, 1.0f);
    SetAlpha(coin.Get(), 1.0f);
    // Without this reset, a world text shown again would rise from where the last rise left it, up
    // to `distanceY` higher each time. Other texts start from wherever they stand now.
    if (world && r != nullptr) r->anchoredPosition = originalPos;

    Tweens& tweens = GetEngine().System<Tweens>();
    if (r != nullptr) {
        moveTween = tweens.DOAnchorPos(*r, r->anchoredPosition + Vector2(0.0f, distanceY), kRiseSeconds);
    } else {
        // With no rect to move, a delay of the same length still drives the callbacks below, so
        // the text still goes back to its display.
        moveTween = tweens.Delay(kRiseSeconds);
    }
    // The tweens are the text's own even when another component asked for the gain.
    moveTween.SetLink(*this).OnUpdate([this] {
        if (world) FaceCamera();
    });
    moveTween.OnComplete([this] {
        if (auto* display = dynamic_cast<HeadsUpDisplay*>(manager.Get())) display->StoreFeedbackText(*this);
    });
    scaleTween = tweens.DOPunchScale(GetTransform(), Vector3(1.025f), 0.4f, 5, 1.0f).SetLink(*this);
    // 0.56 s of delay plus 0.24 s of fade is 0.8 s, so the fade ends together with the rise.
    // Change these numbers along with kRiseSeconds.
    if (label != nullptr) fadeTween = tweens.DOFade(*label, 0.0f, 0.24f).SetDelay(0.56f).SetLink(*this);
    if (Image* icon = coin.Get())
        coinTween = tweens.DOFade(*icon, 0.0f, 0.24f).SetDelay(0.56f).SetLink(*this);
}

void FeedbackText::KillAll() {
    moveTween.Kill();
    scaleTween.Kill();
    fadeTween.Kill();
    coinTween.Kill();
}

}  // namespace nw
