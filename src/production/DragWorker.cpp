/*
 * Moves outdoor workers to a target and plays their working animation once they are within reach.
 * Each fixed step refreshes the speed from the global upgrades, then either looks for a target or,
 * if there is one, tests the distance to it. The base class handles walking, turning and animation
 * flags; the tree cutter supplies the choice of target and the reach test. Damage does not come
 * from the fixed step but from the animation's "HitHarvest" event.
 */
#include "DragWorker.h"

#include <cmath>

#include <fmt/core.h>

#include "Harvest.h"
#include "HarvestManager.h"
#include "platform/Animator.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/NavMeshAgent.h"
#include "platform/Renderer.h"
#include "progression/base/GlobalUpgrade.h"
#include "progression/base/UpgradeHost.h"
#include "ui/base/FeedbackText.h"

namespace nw {

namespace {
// Falls back to 1 when there is no host, no upgrade object or no finite value, so speed and damage
// stay usable without upgrades.
float GlobalValue(UpgradeType type) {
    const UpgradeHost* host = UpgradeHost::Current();
    GlobalUpgrade* global = host != nullptr ? host->GlobalUpgrades() : nullptr;
    const float value = global != nullptr ? global->GetUpgradableValue(type) : 1.0f;
    return std::isfinite(value) ? value : 1.0f;
}
}  // namespace

void DragWorker::VisitFields(FieldVisitor& v) {
    v("status", status);
    v("navAgent", navAgent);
    v("feedbackText", feedbackText);
    v("lumberMesh", lumberMesh);
    v("changeMesh", changeMesh, {.maxLength = 64});
    v("rotationSpeed", rotationSpeed);
}

void DragWorker::Awake() {
    anim = Ref<Animator>(GetGameObject().GetComponent<Animator>());
    // An agent assigned beforehand is kept; the object's own is only the fallback.
    if (!navAgent) navAgent = Ref<NavMeshAgent>(GetGameObject().GetComponent<NavMeshAgent>());
    if (!navAgent)
        Debug::LogWarning(
            fmt::format("Worker '{}' has no NavMeshAgent; it cannot walk.", GetGameObject().name));
    // The draw covers indices 0 to 2, which is why at least three names are required; with fewer
    // the body keeps its mesh.
    if (MeshRenderer* body = lumberMesh.Get(); body != nullptr && changeMesh.size() >= 3)
        body->meshName = changeMesh[static_cast<std::size_t>(GetEngine().GetRandom().Range(0, 3))];
}

float DragWorker::atkDamage() const {
    return GlobalValue(UpgradeType::HarvestSpeed);
}

void DragWorker::FixedUpdate() {
    NavMeshAgent* agent = navAgent.Get();
    // Set before AnimationSpeedUpdate, which reads it back from the agent. A negative upgrade
    // value becomes 0, a standstill.
    if (agent != nullptr) agent->speed = std::max(0.0f, GlobalValue(UpgradeType::Speed));
    AnimationSpeedUpdate();
    if (currentHarvest) {
        // While a target is held no new one is sought, so the destination is set once, when the
        // target is chosen.
        if (CanHarvest()) Harvesting();
    } else {
        UpdateTarget();
    }
}

void DragWorker::AnimationSpeedUpdate() {
    const NavMeshAgent* agent = navAgent.Get();
    // An agent speed of 8 plays at 8 / 10 + 1.2 = 2.0; at speed 0 the multiplier is still 1.2.
    if (Animator* animator = anim.Get(); animator != nullptr && agent != nullptr)
        animator->SetFloat("Speed_Multiplier", agent->speed / 10.0f + 1.2f);
}

void DragWorker::Harvesting() {
    if (Animator* animator = anim.Get()) {
        animator->SetBool("walk", false);
        animator->SetBool("harvesting", true);
    }
    // Within reach it stands still to chop.
    if (NavMeshAgent* agent = navAgent.Get()) agent->ResetPath();
}

bool DragWorker::CanHarvest() {
    // The base worker is never within reach; a subclass must override this for Harvesting to run
    // from FixedUpdate.
    return false;
}

// Expects currentHarvest to be chosen already: an override sets it first and then calls this to
// start the walk, or to go idle when there is none.
void DragWorker::UpdateTarget() {
    Animator* animator = anim.Get();
    const Harvest* target = currentHarvest.Get();
    if (target == nullptr) {
        if (animator != nullptr) {
            animator->SetBool("walk", false);
            animator->SetBool("harvesting", false);
        }
        return;
    }
    RotationWorker();
    if (animator != nullptr) {
        animator->SetBool("walk", true);
        animator->SetBool("harvesting", false);
    }
    if (NavMeshAgent* agent = navAgent.Get()) agent->SetDestination(target->GetTransform().Position());
}

void DragWorker::RotationWorker() {
    const Harvest* target = currentHarvest.Get();
    if (target == nullptr) return;
    Transform& transform = GetTransform();
    Vector3 direction = target->GetTransform().Position() - transform.Position();
    // Height is dropped so that the worker turns about the vertical axis only and does not tilt
    // towards a higher or lower target.
    direction.y = 0.0f;
    const float length = std::sqrt(glm::dot(direction, direction));
    // Standing on the target leaves no direction to face, and dividing by that length would give
    // unusable numbers.
    if (length <= 0.00001f) return;
    direction /= length;
    const Quaternion look = glm::quatLookAtLH(direction, Vector3(0.0f, 1.0f, 0.0f));
    // The share of the turn made in this call. At the default speed of 100, a step of 0.01 s or
    // longer reaches 1 and faces the target at once.
    const float t = std::clamp(GetEngine().Time().fixedDeltaTime * rotationSpeed, 0.0f, 1.0f);
    transform.SetRotation(glm::slerp(transform.Rotation(), look, t));
}

void LumberWorker::UpdateTarget() {
    HarvestManager* manager = HarvestManager::Instance();
    Harvest* tree = manager != nullptr ? manager->GetNextTree() : nullptr;
    currentHarvest = Ref<Harvest>(tree);
    // Tells the tree who is working on it before the walk starts.
    if (tree != nullptr) tree->SetWorker(*this);
    DragWorker::UpdateTarget();
}

bool LumberWorker::CanHarvest() {
    const Harvest* tree = currentHarvest.Get();
    const NavMeshAgent* agent = navAgent.Get();
    if (tree == nullptr || agent == nullptr) return false;
    Vector3 offset = tree->GetTransform().Position() - GetTransform().Position();
    offset.y = 0.0f;
    // Rounding down widens the reach by just under a tenth: a measured 1.57 becomes 1.5 and passes
    // a stopping distance of 1.5, so an agent that halts slightly short can still chop.
    distance = std::floor(std::sqrt(glm::dot(offset, offset)) * 10.0f) / 10.0f;
    return distance <= agent->stoppingDistance;
}

void LumberWorker::HitHarvest() {
    Harvest* tree = currentHarvest.Get();
    if (tree == nullptr) return;
    tree->HarvestShake();
    if (tree->health > 0.0f) tree->TakeDamage(atkDamage());
    // Health is read again after the damage, so the blow that brings it to 0 or below shows the
    // feedback straight away.
    if (tree->health <= 0.0f) {
        if (FeedbackText* text = feedbackText.Get()) text->SetFeedbackText(1.0f);
    }
}

void LumberWorker::OnAnimationEvent(std::string_view eventName) {
    if (eventName == "HitHarvest") HitHarvest();
}

}  // namespace nw
