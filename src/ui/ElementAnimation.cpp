/*
 * Opens and closes a list of interface elements one after another. BuildUp runs forward and
 * TakeApart backward, each starting an element's tweens and then pausing for waitTime, so
 * neighbouring animations overlap when the pause is shorter than a tween. Both are coroutines that
 * hold the engine and the list by reference, so these, and the group, must outlive the task and
 * not just the call. An element may lack a transform, image or label; the missing part is skipped.
 */
#include "ElementAnimation.h"

#include "platform/CanvasGroup.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/TextLabel.h"
#include "platform/Transform.h"
#include "platform/Tweens.h"

namespace nw::ElementAnimation {

namespace {

Transform* TransformOf(const TweenableElement& element) {
    RectTransform* rect = element.trans.Get();
    return rect != nullptr ? &rect->GetTransform() : nullptr;
}

}  // namespace

void HideAll(const std::vector<TweenableElement>& elements) {
    for (const TweenableElement& element : elements) {
        if (Transform* transform = TransformOf(element)) transform->SetLocalScale(Vector3(0.0f));
    }
}

// The task ends one pause after the last element starts, not when its tweens finish: with 4
// elements and a waitTime of 0.1, the last starts after about 0.3 seconds and the task ends at
// about 0.4.
Task BuildUp(Engine& engine, const std::vector<TweenableElement>& elements, Rest rest, double waitTime) {
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const TweenableElement& element = elements[i];
        Tweens& tweens = engine.System<Tweens>();
        if (Transform* transform = TransformOf(element)) {
            // The hidden pose is set only when an element's turn comes; until then it keeps its
            // current look, so a caller that wants the later ones unseen runs HideAll first.
            transform->SetLocalScale(Vector3(0.0f));
            transform->SetLocalEulerAngles(Vector3(0.0f, 0.0f, kHiddenTilt));
            const Vector3 upright = rest == Rest::OwnRotation ? element.rotation : Vector3(0.0f);
            // OutBack overshoots, so the element grows slightly past full size before settling at
            // 1.
            tweens.DOScale(*transform, 1.0f, kOpenSeconds).SetEase(Ease::OutBack).SetUpdate(true);
            tweens.DOLocalRotate(*transform, upright, kOpenSeconds).SetEase(Ease::OutBack).SetUpdate(true);
        }
        if (Image* image = element.image.Get()) {
            tweens.DOFade(*image, 1.0f, kOpenSeconds).SetEase(Ease::OutBack).SetUpdate(true);
        }
        if (TextLabel* label = element.textMeshPro.Get()) {
            tweens.DOFade(*label, 1.0f, kOpenSeconds).SetEase(Ease::OutBack).SetUpdate(true);
        }
        co_await WaitSeconds{waitTime};
    }
}

Task TakeApart(Engine& engine, CanvasGroup* group, const std::vector<TweenableElement>& elements,
               double waitTime) {
    Tweens& tweens = engine.System<Tweens>();
    // An element still opening would fight its own closing.
    for (const TweenableElement& element : elements) {
        // BuildUp starts tweens on the transform, the image and the label separately, so each
        // target has to be stopped on its own.
        if (Transform* transform = TransformOf(element)) tweens.KillTweensOf(transform);
        if (Image* image = element.image.Get()) tweens.KillTweensOf(image);
        if (TextLabel* label = element.textMeshPro.Get()) tweens.KillTweensOf(label);
    }
    // Started once, before the loop, so the group fades while its elements are still closing.
    if (group != nullptr) tweens.DOFade(*group, 0.0f, kFadeSeconds).SetDelay(kFadeDelaySeconds);
    // The test comes before the decrement, so three elements give 2, 1, 0 and an empty list ends
    // at once without the unsigned index wrapping.
    for (std::size_t i = elements.size(); i-- > 0;) {
        const TweenableElement& element = elements[i];
        if (Image* image = element.image.Get()) {
            tweens.DOFade(*image, 0.0f, kCloseSeconds).SetEase(Ease::InBack).SetUpdate(true);
        }
        if (Transform* transform = TransformOf(element)) {
            tweens.DOScale(*transform, 0.0f, kCloseSeconds).SetEase(Ease::InBack).SetUpdate(true);
            tweens.DOLocalRotate(*transform, Vector3(0.0f, 0.0f, kHiddenTilt), kCloseSeconds)
                .SetEase(Ease::InBack)
                .SetUpdate(true);
        }
        co_await WaitSeconds{waitTime};
    }
}

}  // namespace nw::ElementAnimation
