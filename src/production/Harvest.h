#pragma once

#include <memory>

#include "HarvestableSO.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace nw {

class Animator;
class LumberWorker;
class MeshRenderer;
class ParticleSystem;

/// A harvestable spot (a palm): lumber workers chop it down, it leaves a stump and gives its wood
/// to the starter storage, and it grows back when the harvest manager picks it.
class Harvest : public Component {
    NW_COMPONENT(Harvest)
public:
    std::shared_ptr<HarvestableSO> status;
    /// The standing tree's look and the stump's.
    Ref<MeshRenderer> rend;
    Ref<MeshRenderer> collectedRend;
    Ref<ParticleSystem> harvestParticle;
    Ref<ParticleSystem> growParticle;
    Ref<Animator> anim;
    /// The worker the tree was handed to.
    Ref<LumberWorker> workerHarvesting;
    float health = 0.0f;
    bool beingHarvested = false;
    bool harvested = false;

    void TakeDamage(float damage);
    /// The tree falls: stump shown, wood to the starter storage.
    void Collect();
    /// The tree grows back to full health.
    void ResetTree();
    void SetWorker(LumberWorker& worker);
    /// A short shake of the tree, for a blow.
    void HarvestShake();
    /// Health of a fresh tree, with nonsense in the data replaced by 1.
    float FreshHealth() const;

    void Awake() override;
    void FixedUpdate() override;
    void VisitFields(FieldVisitor& v) override;

private:
    void ShowStanding(bool standing);
};

}  // namespace nw
