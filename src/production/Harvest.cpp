#include "Harvest.h"

#include <algorithm>
#include <cmath>

#include <fmt/core.h>

#include "DragWorker.h"
#include "HarvestManager.h"
#include "StarterStorage.h"
#include "platform/Animator.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ParticleSystem.h"
#include "platform/Renderer.h"
#include "platform/Tweens.h"

namespace nw {

void Harvest::VisitFields(FieldVisitor& v) {
    v("status", status);
    v("rend", rend);
    v("collectedRend", collectedRend);
    v("harvestParticle", harvestParticle);
    v("growParticle", growParticle);
    v("anim", anim);
}

float Harvest::FreshHealth() const {
    const float fresh = status ? status->harvestHealth : 0.0f;
    return std::isfinite(fresh) && fresh > 0.0f ? fresh : 1.0f;
}

void Harvest::Awake() {
    const float fresh = status ? status->harvestHealth : 0.0f;
    if (!(std::isfinite(fresh) && fresh > 0.0f)) {
        // A tree that starts felled would regrow felled at once, over and over.
        Debug::LogWarning(fmt::format("Tree '{}': harvestHealth {} is not a positive number; using 1.",
                                      GetGameObject().name, fresh));
    }
    health = FreshHealth();
    harvested = false;
    beingHarvested = false;
    workerHarvesting = Ref<LumberWorker>();
    ShowStanding(true);
}

void Harvest::ShowStanding(bool standing) {
    // A look on its own object goes with everything below it (a palm's crown sits on its trunk); a
    // renderer on the tree's own object is only switched, or the tree would stop with it.
    const auto show = [this](MeshRenderer* look, bool shown) {
        if (look == nullptr) return;
        if (&look->GetGameObject() == &GetGameObject()) {
            look->SetEnabled(shown);
        } else {
            look->GetGameObject().SetActive(shown);
        }
    };
    show(rend.Get(), standing);
    show(collectedRend.Get(), !standing);
}

void Harvest::TakeDamage(float damage) {
    // A blow of no number does no harm rather than making the health a NaN that never falls.
    if (std::isfinite(damage)) health -= damage;
}

void Harvest::SetWorker(LumberWorker& worker) {
    workerHarvesting = Ref<LumberWorker>(&worker);
    beingHarvested = true;
}

void Harvest::Collect() {
    if (Animator* animator = anim.Get()) animator->SetBool("grow", false);
    beingHarvested = false;
    harvested = true;
    health = 0.0f;
    if (ParticleSystem* fx = harvestParticle.Get()) fx->Play();
    ShowStanding(false);
    const float drop = status ? status->harvestResourceDrop : 0.0f;
    const int units = std::isfinite(drop) && drop > 0.0f ? static_cast<int>(std::min(drop, 1e6f)) : 0;
    if (StarterStorage* storage = StarterStorage::Current()) storage->AddResourcesToStarterStorage(units);
}

void Harvest::ResetTree() {
    if (Animator* animator = anim.Get()) animator->SetBool("grow", true);
    if (ParticleSystem* fx = growParticle.Get()) fx->Play();
    harvested = false;
    health = FreshHealth();
    ShowStanding(true);
}

void Harvest::HarvestShake() {
    GetEngine().System<Tweens>().DOShakePosition(GetTransform(), 0.3f, 0.1f, 10);
}

void Harvest::FixedUpdate() {
    if (health > 0.0f || harvested) return;
    Collect();
    if (LumberWorker* worker = workerHarvesting.Get()) worker->UpdateTarget();
    if (HarvestManager* manager = HarvestManager::Instance()) manager->Reflorestation();
}

}  // namespace nw
