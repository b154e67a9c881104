#pragma once

#include <memory>
#include <string>
#include <vector>

#include "HarvestableSO.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace nw {

class Animator;
class FeedbackText;
class Harvest;
class MeshRenderer;
class NavMeshAgent;

/// A worker out in the open: walks on the ground as a navigation agent to a target and works at it
/// once within its stopping distance.
class DragWorker : public Component {
    NW_COMPONENT(DragWorker)
public:
    std::shared_ptr<DragWorkerSO> status;
    Ref<NavMeshAgent> navAgent;
    /// Shows 1 when the worker fells a tree.
    Ref<FeedbackText> feedbackText;
    Ref<Harvest> currentHarvest;
    /// The body mesh, given one of the first three of `changeMesh` on creation.
    Ref<MeshRenderer> lumberMesh;
    std::vector<std::string> changeMesh;
    float rotationSpeed = 100.0f;
    /// The last distance measured to the target, rounded down to a tenth.
    float distance = 0.0f;

    // Overridable, in slot order.
    virtual void UpdateTarget();
    virtual bool CanHarvest();
    virtual void Harvesting();
    void RotationWorker();
    virtual void AnimationSpeedUpdate();
    /// Damage of one blow: the global HarvestSpeed value.
    float atkDamage() const;

    void Awake() override;
    void FixedUpdate() override;
    void VisitFields(FieldVisitor& v) override;

protected:
    Ref<Animator> anim;
};

/// The tree-cutting worker: takes the next free tree from the harvest manager and chops it down.
class LumberWorker : public DragWorker {
    NW_COMPONENT(LumberWorker)
public:
    void UpdateTarget() override;
    bool CanHarvest() override;
    /// One blow; the chopping clip calls it ("HitHarvest") at each hit.
    void HitHarvest();
    void OnAnimationEvent(std::string_view eventName) override;
};

}  // namespace nw
