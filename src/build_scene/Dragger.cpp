/*
 * Turns the primary pointer into a drag of one loose piece. Update runs Press, Hold and Release
 * from the pointer's state, while draggable, dragging and merging record how far the drag has
 * come. RayHit writes hit, which HitPiece and TargetRayHit read, so the ray has to be cast first.
 * A release ends at once through EmptyDrag, except for a merge, which keeps the pointer locked
 * while the held piece travels to its partner.
 */
#include "Dragger.h"

#include "BuildManager.h"
#include "BuildTutorial.h"
#include "GridManager.h"
#include "Pieces.h"
#include "core/base/SavedGame.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Haptics.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/PrimaryPointer.h"
#include "platform/Transform.h"
#include "platform/Tweens.h"

namespace nw {

void Dragger::VisitFields(FieldVisitor& v) {
    v("layerExplorerGet", layerExplorerGet);
    v("cam", cam);
    v("mergeParticle", mergeParticle);
}

// The completion callback of mergeTurn captures this dragger, so the tweens must not outlive it.
void Dragger::OnDestroy() {
    mergeMove.Kill();
    mergeTurn.Kill();
}

void Dragger::Update() {
    if (merging) {
        // A merge whose pieces went some other way must not hold the pointer forever.
        if (!draggable) EmptyDrag();
        return;
    }
    const Input* input = GetEngine().FindSystem<Input>();
    if (input == nullptr || !cam) return;
    const PrimaryPointer pointer = PrimaryPointer::Read(*input);
    if (pointer.down && !dragging) Press();
    if (!dragging) return;
    Pieces* held = draggable.Get();
    // The piece can be destroyed in mid-drag; its Ref then reads null and the drag ends before
    // anything uses it.
    if (held == nullptr) {
        EmptyDrag();
        return;
    }
    if (pointer.held) Hold(*held);
    if (pointer.up) Release(*held);
}

// Clears hit before any early return, so a failed ray cannot leave the previous collider behind
// for HitPiece. The ray reaches no further than the camera's far plane.
bool Dragger::RayHit(int layerMask) {
    hit = RaycastHit{};
    const Camera* camera = cam.Get();
    const Input* input = GetEngine().FindSystem<Input>();
    if (camera == nullptr || input == nullptr) return false;
    const Ray ray = camera->ScreenPointToRay(PrimaryPointer::Read(*input).position);
    const bool found = GetEngine().System<Physics>().Raycast(ray, hit, camera->farClipPlane, layerMask);
    if (found && hit.collider) Debug::Log(hit.collider->GetGameObject().name);
    return found && hit.collider;
}

Pieces* Dragger::HitPiece() const {
    const Collider* collider = hit.collider.Get();
    return collider != nullptr ? collider->GetGameObject().GetComponentInParent<Pieces>() : nullptr;
}

// Only a loose piece starts a drag; a grid cell or bare ground leaves dragging false. LastPosition
// also switches the piece's collider off, which lets the ray in Release pass through the held
// piece to whatever lies beneath.
void Dragger::Press() {
    if (!RayHit(layerExplorerGet)) return;
    Pieces* piece = HitPiece();
    draggable = Ref<Pieces>(piece);
    if (piece == nullptr || piece->isGrid) return;
    dragging = true;
    piece->LastPosition();
}

// Takes the camera's height and depth but the piece's own x, so the piece tilts towards the camera
// without turning sideways. With the camera at (0, 10, -8) and the piece at x = 3, the target is
// (3, 10, -8).
void Dragger::LockCamera() {
    const Pieces* piece = draggable.Get();
    if (!cam || piece == nullptr) return;
    target = cam->GetTransform().Position();
    target.x = piece->GetTransform().Position().x;
}

void Dragger::Hold(Pieces& piece) {
    LockCamera();
    piece.OnMove(*cam);
    piece.LookAt(target);
    BuildManager* manager = BuildManager::Instance();
    if (manager == nullptr) return;
    manager->ToggleOutline(true, piece);
    // Comes last because a preview overrides the position and rotation just set. The next frame's
    // OnMove puts the piece back under the pointer, which is how it leaves a seat again.
    if (GridManager* grid = manager->currentGrid.Get()) grid->PreviewSnap(piece);
}

// Tries a merge first, then droppable ground, and sends the piece back from anything else the ray
// hits. Grid cells have their colliders off, so a release over the grid shows up as a ray that
// hits nothing, and only that branch tries to place the piece.
void Dragger::Release(Pieces& piece) {
    BuildManager* manager = BuildManager::Instance();
    if (manager != nullptr) manager->ToggleOutline(false, piece);
    if (RayHit(layerExplorerGet)) {
        Pieces* other = HitPiece();
        if (other != nullptr && other != &piece && !other->isGrid && manager != nullptr &&
            manager->CanMerge(piece.level, other->level)) {
            StartMerge(piece, *other);
            // Skips EmptyDrag on purpose: draggable and merging must last until the merge is over.
            return;
        }
        if (hit.collider->GetGameObject().CompareTag("Droppable")) {
            piece.Dropped();
            TargetRayHit(piece);
        } else {
            piece.ResetPosition();
        }
    } else {
        // During any other tutorial step the grid refuses pieces.
        const TutorialStep* step = BuildTutorial::RunningStep();
        const bool gridOpen = step == nullptr || step->stepName == TutorialStepName::DragAndSnap;
        GridManager* grid = manager != nullptr ? manager->currentGrid.Get() : nullptr;
        if (gridOpen && grid != nullptr && grid->CanSnap(piece)) {
            // CanSnap has already filled the cell, which now stands for the placed piece, so the
            // loose one leaves both the list and the scene.
            manager->RemovePieceFromList(piece);
            GetEngine().Destroy(piece.GetGameObject());
            if (SavedGame::HapticsOn()) GetEngine().GetHaptics().Pulse(HapticType::MediumImpact);
        } else {
            piece.ResetPosition();
        }
    }
    EmptyDrag();
}

void Dragger::StartMerge(Pieces& held, Pieces& other) {
    merging = true;
    Tweens& tweens = GetEngine().System<Tweens>();
    Transform& moving = held.GetTransform();
    const Transform& resting = other.GetTransform();
    mergeMove = tweens.DOMove(moving, resting.Position(), Merge_Seconds);
    held.ScaleTo(1.0f, Merge_Seconds);
    mergeTurn = tweens.DORotateQuaternion(moving, resting.Rotation(), Merge_Seconds);
    // Either piece may be gone before the tween ends, so the callback holds Refs and checks both
    // instead of keeping the references.
    const Ref<Pieces> heldRef(&held);
    const Ref<Pieces> otherRef(&other);
    mergeTurn.OnComplete([this, heldRef, otherRef] {
        if (heldRef && otherRef) {
            MergeTween(*heldRef, *otherRef);
        } else {
            EmptyDrag();
        }
    });
}

// Lifts the piece by half its height so that it rests on the hit point: ground at y = 0.1 and a
// collider 0.8 high give y = 0.5.
void Dragger::TargetRayHit(Pieces& piece) {
    piece.GetTransform().SetPosition(hit.point + Vector3(0.0f, piece.HalfHeight(), 0.0f));
}

// With a manager the drag is not cleared here; Update does so once the held piece no longer
// exists.
void Dragger::MergeTween(Pieces& held, Pieces& mergeable) {
    if (ParticleSystem* effect = mergeParticle.Get()) {
        effect->GetTransform().SetPosition(mergeable.GetTransform().Position());
        effect->Play();
    }
    if (BuildManager* manager = BuildManager::Instance()) {
        manager->CompleteMerge(held, mergeable);
    } else {
        EmptyDrag();
    }
}

// Only forgets the drag. It does not move or restore the piece, so callers settle that first.
void Dragger::EmptyDrag() {
    draggable = {};
    dragging = false;
    merging = false;
}

}  // namespace nw
