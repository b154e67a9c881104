/*
 * Switches one plot between bare ground, construction and finished building, and stages the
 * building's appearance. SetupVisual starts a reveal only when the building is due but its object
 * is still inactive; Reveal then sends the camera, and Rise activates and grows the building once
 * the camera arrives. The revealing flag spans the camera's trip: it blocks a second trip, and
 * clearing it calls off the rise.
 */
#include "BuildRegionArea.h"

#include "camera_input/CameraController.h"
#include "platform/Engine.h"
#include "platform/Tweens.h"

namespace nw {

namespace {
constexpr float kRiseSeconds = 0.5f;
}  // namespace

void BuildRegionArea::VisitFields(FieldVisitor& v) {
    v("inactiveObject", inactiveObject);
    v("onConstructionObject", onConstructionObject);
    v("finalObject", finalObject);
    v("enableParticle", enableParticle);
    v("wasTurnedOff", wasTurnedOff);
}

void BuildRegionArea::ResetVisual() {
    // Calls off a rise still waiting for the camera; the arrival callback then only gives camera
    // control back.
    revealing = false;
    if (GameObject* plot = inactiveObject.Get()) plot->SetActive(true);
    if (BuildRegionBlocks* blocks = onConstructionObject.Get()) blocks->GetGameObject().SetActive(false);
    if (GameObject* building = finalObject.Get()) building->SetActive(false);
}

void BuildRegionArea::SetupVisual(bool built) {
    if (GameObject* plot = inactiveObject.Get()) plot->SetActive(false);
    if (BuildRegionBlocks* blocks = onConstructionObject.Get()) blocks->GetGameObject().SetActive(!built);
    if (!built) revealing = false;
    GameObject* building = finalObject.Get();
    if (building == nullptr) return;
    // An object that is already active needs no reveal, and an unbuilt one is just hidden. Only a
    // built but inactive one goes on, which is why a repeated call after the rise changes nothing.
    if (building->ActiveSelf() || !built) {
        building->SetActive(built);
        return;
    }
    // A second call while the camera is still on its way must not send it again.
    if (!revealing) Reveal();
}

void BuildRegionArea::Reveal() {
    revealing = true;
    // The scale drops to zero while the object is still inactive, so it does not flash at full
    // size when Rise activates it.
    if (GameObject* building = finalObject.Get()) building->GetTransform().SetLocalScale(Vector3(0.0f));
    CameraController* camera = CameraController::Instance();
    if (camera == nullptr) {
        Rise();
        return;
    }
    Ref<CameraController> cameraRef(camera);
    Ref<BuildRegionArea> self(this);
    // The callback runs later, when either component may be gone, so it holds references and looks
    // both up again on arrival.
    camera->CenterAt(GetTransform().Position(), true, 0.0f, [cameraRef, self] {
        // The move took the player's control of the camera; the building hands it back.
        if (CameraController* arrived = cameraRef.Get()) arrived->isEnabled = true;
        if (BuildRegionArea* area = self.Get(); area != nullptr && area->revealing) area->Rise();
    });
}

void BuildRegionArea::Rise() {
    revealing = false;
    GameObject* building = finalObject.Get();
    if (building == nullptr) return;
    building->SetActive(true);
    // The ease overshoots full scale briefly before settling at 1.
    GetEngine()
        .System<Tweens>()
        .DOScale(building->GetTransform(), 1.0f, kRiseSeconds)
        .SetEase(Ease::OutBack)
        .SetLink(*this);
    ParticleSystem* particle = enableParticle.Get();
    if (particle == nullptr) return;
    particle->Play();
    // An effect repeats while it plays: the reveal is one burst.
    Ref<ParticleSystem> burst(particle);
    GetEngine().System<Tweens>().Delay(particle->duration).SetLink(*this).OnComplete([burst] {
        if (ParticleSystem* effect = burst.Get()) effect->Stop();
    });
}

}  // namespace nw
