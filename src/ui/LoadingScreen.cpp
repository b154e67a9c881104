/*
 * Covers a scene reload with a screen that survives it. OpenAnimation starts Sequence, which
 * builds the elements up, holds them, loads scene 0, takes the elements apart and finally opens
 * the ScreenAfterReset of the new scene. The coroutine can carry on past the load because Awake
 * keeps its object alive across scenes.
 */
#include "LoadingScreen.h"

#include "ElementAnimation.h"
#include "ScreenAfterReset.h"
#include "platform/CanvasGroup.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/FieldVisitor.h"
#include "platform/GameObject.h"
#include "platform/Material.h"

namespace nw {

void LoadingScreen::VisitFields(FieldVisitor& v) {
    v("textureMaterial", textureMaterial);
    v("canvasGroup", canvasGroup);
    v("tweenableElements", tweenableElements);
    v("container", container);
}

void LoadingScreen::Awake() {
    if (LoadingScreen* first = Current(); first != nullptr && first != this) {
        GetEngine().Destroy(GetGameObject());
        return;
    }
    instance.Set(Ref<LoadingScreen>(this));
    GetEngine().DontDestroyOnLoad(GetGameObject());
}

void LoadingScreen::OpenAnimation() {
    StopAllCoroutines();
    StartCoroutine(Sequence());
}

Task LoadingScreen::Sequence() {
    if (GameObject* screen = container.Get()) screen->SetActive(true);
    // TakeApart faded the group out at the end of the previous use, so without this the screen
    // would build up unseen.
    if (CanvasGroup* group = canvasGroup.Get()) group->alpha = 1.0f;
    ElementAnimation::HideAll(tweenableElements);
    co_await ElementAnimation::BuildUp(GetEngine(), tweenableElements, ElementAnimation::Rest::Upright,
                                       waitTime);
    co_await WaitSeconds{kHoldSeconds};
    GetEngine().LoadScene(0);
    co_await CloseAnimation();
}

Task LoadingScreen::CloseAnimation() {
    co_await ElementAnimation::TakeApart(GetEngine(), canvasGroup.Get(), tweenableElements, waitTime);
    // Looked up only after the load, since an instance fetched earlier would belong to the scene
    // that was replaced.
    if (ScreenAfterReset* welcome = ScreenAfterReset::Instance()) {
        welcome->OpenAnimation();
    } else {
        Debug::LogWarning("LoadingScreen: the reloaded scene has no ScreenAfterReset");
    }
}

}  // namespace nw
