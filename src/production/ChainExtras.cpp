/*
 * Gives a production chain its small interactive parts: products whose cycle ends on a tap, work
 * spots finished by a tap, piles that are collected, a dissolve effect and a random garment. A tap
 * on a finished product only starts its animation; the animation's "EndCycle" event later tells
 * the resource to finish. A pile keeps one number, and the pieces on show are worked out from it
 * after each change. Collecting passes that number on to storage or to the player data and then
 * clears it.
 */
#include "ChainExtras.h"

#include <algorithm>
#include <climits>

#include <fmt/core.h>

#include "Resource.h"
#include "ResourceFueledFacility.h"
#include "WorkSpot.h"
#include "Worker.h"
#include "camera_input/CameraController.h"
#include "camera_input/UIChecker.h"
#include "core/DataManager.h"
#include "platform/Animator.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Material.h"
#include "platform/Renderer.h"
#include "tutorial/TutorialManager.h"

namespace nw {

// This version stores nothing and moves nothing, so a caller such as a carrying worker can call it
// without any effect on the resource.
void Resource::ChangeState(BodyState newState, Transform* /*newParent*/, ResourceHolder* /*newHolder*/,
                           float /*holderSpeed*/) {
    (void)newState;
}

// --- FinalResourceForm ---------------------------------------------------------------------------

void FinalResourceForm::VisitFields(FieldVisitor& v) {
    v("anim", anim);
    v("finalFormRenderers", finalFormRenderers, {.maxLength = 64});
}

// The renderers all receive the same material object, so a later change to that material shows on
// every one of them. Empty entries are skipped.
void FinalResourceForm::SetupMaterial(const std::shared_ptr<Material>& mat) {
    for (const Ref<MeshRenderer>& renderer : finalFormRenderers) {
        if (MeshRenderer* r = renderer.Get()) r->SetSharedMaterial(mat);
    }
}

void FinalResourceForm::TriggerEndCycle() {
    if (triggered) return;
    // Set before the animator is asked, and not cleared again in this class, so a second tap or
    // call returns above and cannot restart the animation.
    triggered = true;
    if (Animator* animator = anim.Get()) animator->SetTrigger("Click");
}

void FinalResourceForm::EndCycle() {
    // Does not look at the triggered flag: whoever calls it finishes the work at once. A form
    // without a resource does nothing.
    if (resource) resource->FinishWorkWithAnim();
}

void FinalResourceForm::OnAnimationEvent(std::string_view eventName) {
    if (eventName == "EndCycle") EndCycle();
}

// --- ClickResource and TapToFinishWork -----------------------------------------------------------

void ClickResource::VisitFields(FieldVisitor& v) {
    v("resourceForm", resourceForm);
}

void ClickResource::OnTap() {
    const TutorialManager* tutorial = TutorialManager::Instance();
    if (tutorial != nullptr && tutorial->preventClickThroughUI) return;
    FinalResourceForm* form = resourceForm.Get();
    // TriggerEndCycle would ignore a repeat by itself, but returns nothing to tell so; testing
    // here keeps a repeated tap from pulsing the haptics again.
    if (form == nullptr || form->hasTriggered()) return;
    form->TriggerEndCycle();
    const DataManager* data = DataManager::Instance();
    if (data != nullptr && data->Player_Data().hapticsOn)
        GetEngine().GetHaptics().Pulse(HapticType::MediumImpact);
}

void TapToFinishWork::VisitFields(FieldVisitor& v) {
    v("workSpot", workSpot);
}

void TapToFinishWork::OnTap() {
    if (UIChecker::IsOverUI()) return;
    // Keeps a touch that is steering the camera from also finishing the work beneath it.
    if (const CameraController* camera = CameraController::Instance();
        camera != nullptr && camera->IsBeingControlled()) {
        return;
    }
    WorkSpot* spot = workSpot.Get();
    if (spot == nullptr) return;
    // A spot whose worker is away has finished; restarting it would put that worker in two lines.
    if (spot->Work_Finished() && spot->worker) return;
    spot->FinishWork();
}

// --- ResourcePile --------------------------------------------------------------------------------

void ResourcePile::VisitFields(FieldVisitor& v) {
    v("objects", objects, {.maxLength = 1000});
    v("parentFacility", parentFacility);
}

void ResourcePile::Awake() {
    RefreshVisual();
}

void ResourcePile::AssignFacility(ResourceFueledFacility& facility) {
    parentFacility = Ref<ResourceFueledFacility>(&facility);
}

void ResourcePile::AddToPile(int amount) {
    // Added as long long so that neither a large pile nor a negative amount can overflow before
    // the clamp. With 3 pieces and an amount of -5 the sum is -2, the pile becomes 0, and the
    // warning reports the earlier 3 as sum - amount.
    const long long sum = static_cast<long long>(pileAmount) + amount;
    pileAmount = static_cast<int>(std::clamp<long long>(sum, 0, INT_MAX));
    if (pileAmount != sum) {
        Debug::LogWarning(fmt::format("ResourcePile '{}': adding {} to {} pieces; the pile holds {}.",
                                      GetGameObject().name, amount, sum - amount, pileAmount));
    }
    RefreshVisual();
}

void ResourcePile::RefreshVisual() {
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // The first pileAmount objects are shown: with 3 pieces and 5 objects, indices 0 to 2 are
        // on and 3 and 4 off. A pile larger than the list shows them all while the count goes on
        // growing.
        if (GameObject* piece = objects[i].Get()) piece->SetActive(static_cast<int>(i) < pileAmount);
    }
}

void ResourcePile::CollectAll() {
    ResourceFueledFacility* facility = parentFacility.Get();
    if (facility == nullptr) {
        Debug::LogWarning(
            fmt::format("ResourcePile '{}' has no facility; its pieces stay.", GetGameObject().name));
        return;
    }
    // The facility's own delivery storage comes first; the player data receives the pieces as base
    // blocks only when there is no such storage.
    if (StorageFacility* storage = facility->deliverStorage.Get()) {
        storage->AddToStorage(static_cast<float>(pileAmount));
    } else if (DataManager* data = DataManager::Instance()) {
        data->AddBaseBlock(pileAmount);
    }
    // Cleared after the hand-over, which reads the count; the refresh then hides every piece.
    pileAmount = 0;
    RefreshVisual();
}

void ResourcePile::OnTap() {
    if (!UIChecker::IsOverUI()) CollectAll();
}

// --- DissolveMaterialController ------------------------------------------------------------------

void DissolveMaterialController::VisitFields(FieldVisitor& v) {
    v("dissolveRend", dissolveRend);
    v("dissolveOffsetValue", dissolveOffsetValue);
}

void DissolveMaterialController::Awake() {
    MeshRenderer* renderer = dissolveRend.Get();
    if (renderer == nullptr || dissolveMat) return;
    const std::shared_ptr<Material> shared = renderer->SharedMaterial();
    if (!shared) return;
    const auto& vectors = shared->Vectors();
    // The material is kept here only if it already has the vector that Apply writes.
    if (std::any_of(vectors.begin(), vectors.end(),
                    [](const MaterialVector& p) { return p.name == "_DissolveOffset"; }))
        dissolveMat = shared;
}

void DissolveMaterialController::Apply() {
    if (!dissolveMat) {
        if (MeshRenderer* renderer = dissolveRend.Get()) dissolveMat = renderer->SharedMaterial();
    }
    if (dissolveMat) {
        // Written to the shared material itself, so every renderer using it dissolves together.
        // The vector has four parts; the last is fixed at 0.
        dissolveMat->SetVector("_DissolveOffset", Vector4(dissolveOffsetValue.x, dissolveOffsetValue.y,
                                                          dissolveOffsetValue.z, 0.0f));
    }
}

void DissolveMaterialController::FixedUpdate() {
    Apply();
}
void DissolveMaterialController::LateUpdate() {
    Apply();
}

// --- IroningClothes ------------------------------------------------------------------------------

void IroningClothes::VisitFields(FieldVisitor& v) {
    v("clothesArray", clothesArray, {.maxLength = 64});
}

void IroningClothes::OnEnable() {
    if (clothesArray.empty()) return;
    // The upper bound is exclusive, so each index of the list can be drawn. The empty list has to
    // return first, as it has no valid index.
    const int chosen = GetEngine().GetRandom().Range(0, static_cast<int>(clothesArray.size()));
    for (std::size_t i = 0; i < clothesArray.size(); ++i) {
        if (GameObject* garment = clothesArray[i].Get()) garment->SetActive(static_cast<int>(i) == chosen);
    }
}

}  // namespace nw
