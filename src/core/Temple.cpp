/*
 * Opens the perk screen on a tap once the introduction is over, and keeps the sign over the temple
 * up to date. Awake applies the stored active flag; Start then activates the temple at once or
 * leaves a coroutine waiting for the introduction. ToggleActive changes the flag and the sign's
 * visibility together, so the two stay in step.
 */
#include "Temple.h"

#include "DataManager.h"
#include "PrestigeSystem.h"
#include "camera_input/CameraController.h"
#include "core/base/NumberFormatter.h"
#include "platform/Engine.h"
#include "platform/FieldVisitor.h"
#include "platform/GameObject.h"
#include "platform/TextLabel.h"
#include "progression/PerksManager.h"
#include "progression/Popup.h"
#include "tutorial/TutorialManager.h"

namespace nw {

void Temple::VisitFields(FieldVisitor& v) {
    v("button", button);
    v("pointsText", pointsText);
    v("active", active);
}

void Temple::Awake() {
    if (!tutorialManager) tutorialManager = Ref<TutorialManager>(TutorialManager::Instance());
    ToggleActive(active);
}

void Temple::Start() {
    // Awake has already shown the sign of a temple that begins active, so there is nothing to wait
    // for.
    if (active) return;
    if (IntroductionOver()) {
        ToggleActive(true);
        return;
    }
    StartCoroutine(ActivateAfterIntroduction());
}

Task Temple::ActivateAfterIntroduction() {
    co_await WaitUntil{[this] { return IntroductionOver(); }};
    ToggleActive(true);
}

bool Temple::IntroductionOver() const {
    const DataManager* data = DataManager::Instance();
    if (TutorialManager::Instance() == nullptr) return true;
    // With a tutorial in the scene, a missing DataManager counts as not over, so the temple stays
    // closed.
    return data != nullptr && data->HasCompletedTutorial(TutorialStepName::IntroEnd);
}

bool Temple::PerksScreenOpen() const {
    const PerksManager* perks = PerksManager::Instance();
    if (perks == nullptr) return false;
    const Popup* popup = perks->popup.Get();
    return popup != nullptr && popup->IsOpen();
}

void Temple::Update() {
    const PrestigeSystem* prestige = PrestigeSystem::Instance();
    const float points = prestige != nullptr ? prestige->prestigePointToGet : 0.0f;
    // shownPoints begins at -1, so the first frame writes the label even for 0 points; later
    // frames format text only when the number changes.
    if (points == shownPoints) return;
    shownPoints = points;
    if (TextLabel* label = pointsText.Get())
        label->text = "+ " + NumberFormatter::Format(points, NumberFormat::Value);
}

void Temple::FixedUpdate() {
    if (GameObject* sign = button.Get()) facing.Face(sign->GetTransform());
}

void Temple::OnTapDown() {
    if (!active) return;
    const TutorialManager* tutorial = tutorialManager ? tutorialManager.Get() : TutorialManager::Instance();
    if (tutorial != nullptr && tutorial->IsDuringTutorial()) return;
    // A tap while the perk screen is open must not move the camera or show the screen again.
    if (PerksScreenOpen()) return;
    OpenPerksManager();
}

void Temple::OpenPerksManager() {
    if (CameraController* camera = CameraController::Instance()) {
        camera->CenterAt(GetTransform().Position(), false, 0.0f, nullptr);
    }
    if (PerksManager* perks = PerksManager::Instance()) perks->Show();
}

void Temple::ToggleActive(bool value) {
    active = value;
    if (GameObject* sign = button.Get()) sign->SetActive(value);
}

}  // namespace nw
