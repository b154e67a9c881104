/*
 * Carries one block, either as a loose piece that can be dragged or as a cell of the grid. A drag
 * begins with LastPosition, moves through OnMove each frame and ends in Dropped, directly or by
 * way of ResetPosition. LastPosition changes collider, physics, scale, outline and depth test, and
 * Dropped reverts them, so a change to one needs its counterpart in the other. The firstPosition
 * saved at pick-up serves both the low slide and the way back.
 */
#include "Pieces.h"

#include <algorithm>

#include "BuildManager.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Outline.h"
#include "platform/Physics.h"
#include "platform/PrimaryPointer.h"
#include "platform/Transform.h"
#include "platform/Tweens.h"
#include "ui/base/FeedbackText.h"

namespace nw {

namespace {

/// Depth test "always": the held piece is drawn over everything.
constexpr float kZTestAlways = 8.0f;
/// Depth test "less or equal", the normal one.
constexpr float kZTestNormal = 4.0f;
constexpr float kHeldScale = 1.5f;
constexpr float kPickUpSeconds = 0.2f;
/// Over the lower part of the screen a held piece slides this far above where it was picked up.
constexpr float kSlideHeight = 0.25f;
/// The lower part of the screen ends at the screen height divided by this.
constexpr float kLowerScreenDivisor = 2.1f;

}  // namespace

void Pieces::VisitFields(FieldVisitor& v) {
    v("level", level, {.min = 1, .max = 64});
    v("isFilled", isFilled);
    v("isGrid", isGrid);
    v("rendererPiece", rendererPiece);
    v("collider", collider);
    v("rb", rb);
    v("outline", outline);
    v("feedbackText", feedbackText);
}

void Pieces::Awake() {
    if (MeshRenderer* renderer = rendererPiece.Get()) mat = renderer->GetMaterialPointer();
}

void Pieces::Start() {
    // Kept for the piece's whole life: each pick-up turns the piece back to this rotation.
    firstRotation = GetTransform().Rotation();
    // A lying piece is dynamic and falls onto the ground; by now every collider of the scene is on.
    if (!isGrid && rb && !rb->isKinematic) SettleOnGround();
}

void Pieces::OnDestroy() {
    scaleTween.Kill();
    // Also ends tweens started elsewhere on this transform, such as the dragger's merge move,
    // which would otherwise go on with a destroyed target.
    if (Tweens* tweens = GetEngine().FindSystem<Tweens>()) tweens->KillTweensOf(&GetTransform());
}

void Pieces::ScaleTo(float scale, float duration, Ease ease) {
    // PreviewSnap asks for the same scale every frame; without this check each call would restart
    // the tween and it would not get to finish. While it runs, a new duration or ease for the same
    // target is ignored.
    if (scaleTween.IsActive() && scaleTarget == scale) return;
    scaleTween.Kill();
    scaleTarget = scale;
    scaleTween =
        GetEngine().System<Tweens>().DOScale(GetTransform(), scale, duration).SetEase(ease).SetLink(*this);
}

void Pieces::LastPosition() {
    Transform& transform = GetTransform();
    firstPosition = transform.Position();
    transform.SetRotation(firstRotation);
    // With the collider off the pointer ray finds what lies under the held piece, and a kinematic
    // body does not fall while it is moved by hand.
    if (Collider* shape = collider.Get()) shape->SetEnabled(false);
    if (Rigidbody* body = rb.Get()) body->isKinematic = true;
    ScaleTo(kHeldScale, kPickUpSeconds, Ease::InExpo);
    if (Outline* highlight = outline.Get()) highlight->SetEnabled(true);
    if (mat) mat->SetFloat("_ZTest", kZTestAlways);
}

// Replaces only the screen x and y with the pointer's and keeps the piece's own depth, so the
// piece stays under the pointer without coming nearer to or moving further from the camera.
Vector3 Pieces::WorldPosition(const Camera& camera) const {
    const Input* input = GetEngine().FindSystem<Input>();
    const Vector2 pointer = input != nullptr ? PrimaryPointer::Read(*input).position : Vector2(0.0f);
    Vector3 screen = camera.WorldToScreenPoint(GetTransform().Position());
    screen.x = pointer.x;
    screen.y = pointer.y;
    return camera.ScreenToWorldPoint(screen);
}

void Pieces::OnMove(Camera& camera) {
    const Input* input = GetEngine().FindSystem<Input>();
    const float pointerY = input != nullptr ? PrimaryPointer::Read(*input).position.y : 0.0f;
    // Must be set before Dragging, which reads it. On a screen 2100 pixels high the border lies at
    // about 1000, so a pointer at y = 800 slides the piece low and one at 1200 lifts it to the
    // grid.
    inLowerScreen = pointerY <= static_cast<float>(camera.pixelHeight) / kLowerScreenDivisor;
    Dragging(WorldPosition(camera));
}

// Low on the screen the height is fixed and x and z follow the pointer: picked up at y = 0.4, the
// piece slides at 0.65. Higher up z is fixed to the grid's depth and x and y follow, so the piece
// can reach the cells.
void Pieces::Dragging(Vector3 worldPosition) {
    if (inLowerScreen) {
        GetTransform().SetPosition(Vector3(worldPosition.x, firstPosition.y + kSlideHeight, worldPosition.z));
        return;
    }
    const BuildManager* manager = BuildManager::Instance();
    const float depth = manager != nullptr ? manager->Grid_Distance() : worldPosition.z;
    GetTransform().SetPosition(Vector3(worldPosition.x, worldPosition.y, depth));
}

void Pieces::LookAt(Vector3 target) {
    GetTransform().LookAt(target);
}

void Pieces::OnRelease(Camera&) {
    Dropped();
}

void Pieces::Dropped() {
    if (Collider* shape = collider.Get()) shape->SetEnabled(true);
    if (Rigidbody* body = rb.Get()) body->isKinematic = false;
    if (Outline* highlight = outline.Get()) highlight->SetEnabled(false);
    ScaleTo(1.0f, kPickUpSeconds, Ease::InExpo);
    if (mat) mat->SetFloat("_ZTest", kZTestNormal);
}

void Pieces::ResetPosition() {
    Dropped();
    GetTransform().SetPosition(firstPosition);
}

// Called on the cell, not on the dragged piece. The amount is only displayed here; the caller has
// already paid it.
void Pieces::Snap(std::shared_ptr<Material> material, int gainsValue) {
    ChangeMaterial(std::move(material));
    isFilled = true;
    if (FeedbackText* label = feedbackText.Get()) label->SetFeedbackText(static_cast<float>(gainsValue));
}

void Pieces::ChangeMaterial(std::shared_ptr<Material> material) {
    MeshRenderer* renderer = rendererPiece.Get();
    // A missing material leaves the current look untouched.
    if (renderer == nullptr || !material) return;
    renderer->SetSharedMaterial(std::move(material));
    // Fetched again because the renderer now uses another material; the depth test would otherwise
    // be set on the old one.
    mat = renderer->GetMaterialPointer();
}

void Pieces::OnMerge() {
    GetEngine().Destroy(GetGameObject());
}

// Measured on the world bounds, so it follows the collider's current rotation and scale: bounds
// from y = 0.2 to 1.0 give 0.4. Without a collider it is 0, which puts the piece's origin right on
// the ground.
float Pieces::HalfHeight() const {
    const Collider* shape = collider.Get();
    if (shape == nullptr) return 0.0f;
    const ColliderShape world = shape->WorldShape();
    return std::max(0.0f, (world.boundsMax.y - world.boundsMin.y) * 0.5f);
}

// Casts a ray straight down and rests the piece on the first listed hit that is not its own;
// another piece counts as ground too. Ground at y = 0 and a half height of 0.4 put it at y = 0.4.
// With no such hit it stays where it is.
void Pieces::SettleOnGround() {
    const Physics* physics = GetEngine().FindSystem<Physics>();
    if (physics == nullptr) return;
    Transform& transform = GetTransform();
    const Ray down(transform.Position(), Vector3(0.0f, -1.0f, 0.0f));
    for (const RaycastHit& hit :
         physics->RaycastAll(down, std::numeric_limits<float>::infinity(), kAllLayers, false)) {
        const Collider* other = hit.collider.Get();
        // The piece's own colliders are not the ground.
        if (other == nullptr || other->GetGameObject().GetComponentInParent<Pieces>() == this) continue;
        transform.SetPosition(
            Vector3(transform.Position().x, hit.point.y + HalfHeight(), transform.Position().z));
        return;
    }
}

}  // namespace nw
