/*
 * Runs a popup's opening and closing as chains of two tweens, where the end of one step starts the
 * next. Show and Hide both begin by stopping whatever is running and taking the popup out of the
 * shared list; Show then adds it again at the end. That list and the frame of the last used back
 * key press are held per engine, so all its popups agree on which one is last and whether the key
 * is spent.
 */
#include "Popup.h"

#include <algorithm>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/Tweens.h"
#include "platform/TypeSlot.h"

namespace nw {

namespace {

/// The popups of one engine in the order they were shown, so the back key closes the last one.
struct ShownPopups {
    std::vector<Ref<Popup>> order;
    long long backKeyFrame = -1;  // the frame whose back key press was used
};

ShownPopups& Shown(Engine& engine) {
    return engine.Managers().Shared<ShownPopups>(TypeSlot::Of<ShownPopups>());
}

}  // namespace

// Compares with the current frame, so the answer lapses by itself on the next one and nobody has
// to reset it.
bool Popup::BackKeyTaken(Engine& engine) {
    return Shown(engine).backKeyFrame == engine.Time().frameCount;
}

void Popup::VisitFields(FieldVisitor& v) {
    v("container", container);
    v("popup", popup);
    v("background", background);
    v("backgroundAlpha", backgroundAlpha);
}

void Popup::Awake() {
    // Starts the panel at scale zero and the background clear and deaf to taps, which is the state
    // Show animates from.
    if (GameObject* panel = popup.Get()) panel->GetTransform().SetLocalScale(Vector3(0.0f));
    if (Image* dim = background.Get()) {
        dim->color.a = 0.0f;
        dim->raycastTarget = false;
    }
}

void Popup::StopAnimation() {
    // The handle covers a plain Delay, which has no target to be found by; the two calls below
    // cover tweens on the panel and the background.
    step.Kill();
    Tweens& tweens = GetEngine().System<Tweens>();
    if (GameObject* panel = popup.Get()) tweens.KillTweensOf(&panel->GetTransform());
    if (Image* dim = background.Get()) tweens.KillTweensOf(dim);
}

void Popup::Forget() {
    auto& order = Shown(GetEngine()).order;
    // Drops dead references along with this popup, so a popup shown twice has one entry, at its
    // newest place.
    std::erase_if(order, [this](const Ref<Popup>& p) { return !p || p.Get() == this; });
}

void Popup::Show() {
    StopAnimation();
    Forget();
    Shown(GetEngine()).order.push_back(Ref<Popup>(this));
    if (GameObject* shown = container.Get()) shown->SetActive(true);
    Tweens& tweens = GetEngine().System<Tweens>();
    Image* dim = background.Get();
    // The alpha field is on a 0 to 255 scale and the image's on 0 to 1: 180 becomes about 0.71.
    // Without a background a delay of the same length keeps the timing.
    step = dim != nullptr
               ? tweens.DOFade(*dim, std::clamp(backgroundAlpha, 0.0f, 255.0f) / 255.0f, kFadeInSeconds)
               : tweens.Delay(kFadeInSeconds);
    step.SetLink(*this).OnComplete([this] {
        // The background takes taps from here on, so they do not fall through to the game.
        if (Image* target = background.Get()) target->raycastTarget = true;
        Tweens& t = GetEngine().System<Tweens>();
        GameObject* panel = popup.Get();
        step = panel != nullptr
                   ? t.DOScale(panel->GetTransform(), 1.0f, kScaleInSeconds).SetEase(Ease::OutBack)
                   : t.Delay(kScaleInSeconds);
        // isOpen changes only when a chain finishes, so it is still false while the popup first
        // springs open and still true while it closes.
        step.SetLink(*this).OnComplete([this] { isOpen = true; });
    });
}

void Popup::Hide() {
    StopAnimation();
    Forget();
    Tweens& tweens = GetEngine().System<Tweens>();
    GameObject* panel = popup.Get();
    step = panel != nullptr ? tweens.DOScale(panel->GetTransform(), 0.0f, kScaleOutSeconds)
                            : tweens.Delay(kScaleOutSeconds);
    step.SetLink(*this).OnComplete([this] {
        Image* dim = background.Get();
        // Taps pass through again as soon as the panel has shrunk, before the background has
        // faded.
        if (dim != nullptr) dim->raycastTarget = false;
        Tweens& t = GetEngine().System<Tweens>();
        step = dim != nullptr ? t.DOFade(*dim, 0.0f, kFadeOutSeconds) : t.Delay(kFadeOutSeconds);
        step.SetLink(*this).OnComplete([this] {
            isOpen = false;
            if (GameObject* shown = container.Get()) shown->SetActive(false);
        });
    });
}

void Popup::Update() {
    Engine& engine = GetEngine();
    if (!engine.System<Input>().GetKeyDown(Key::Escape)) return;
    ShownPopups& shown = Shown(engine);
    const long long frame = engine.Time().frameCount;
    // Hide takes the closing popup off the list at once, so the one beneath becomes last within
    // the same frame. Without this test its own Update could close it on the same key press.
    if (shown.backKeyFrame == frame) return;
    // Dead entries go first, or one at the back would keep every living popup from being last.
    std::erase_if(shown.order, [](const Ref<Popup>& p) { return !p; });
    if (shown.order.empty() || shown.order.back().Get() != this) return;
    shown.backKeyFrame = frame;
    Hide();
}

void Popup::OnDestroy() {
    Forget();
}

}  // namespace nw
