#pragma once

#include <memory>

#include "IDraggable.h"
#include "platform/Collider.h"
#include "platform/Component.h"
#include "platform/FieldVisitor.h"
#include "platform/Material.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Renderer.h"
#include "platform/Rigidbody.h"
#include "platform/Tween.h"

namespace nw {

class FeedbackText;
class Outline;

/// A piece of a building: a draggable block of some level on the ground, or, with `isGrid`, a cell of
/// the building's grid that accepts a piece of its level.
class Pieces : public Component, public IDraggable, public IMergeable {
    NW_COMPONENT(Pieces)
public:
    int level = 1;
    bool isFilled = false;
    bool isGrid = false;
    /// World position at the last pick-up; a refused drop returns here.
    Vector3 firstPosition{0.0f};
    /// World rotation at first activation; restored at every pick-up.
    Quaternion firstRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Ref<MeshRenderer> rendererPiece;
    Ref<Collider> collider;
    Ref<Rigidbody> rb;
    /// The highlight drawn around the mesh; off by default.
    Ref<Outline> outline;
    /// On grid cells: shows the money credited for the placement.
    Ref<FeedbackText> feedbackText;
    /// The renderer's own material instance.
    std::shared_ptr<Material> mat;

    // IDraggable / IMergeable.
    void OnTouch() override { LastPosition(); }
    void OnMove(Camera& camera) override;
    void OnRelease(Camera& camera) override;
    void OnMerge() override;

    /// Pick-up: remembers the position, lifts the piece over everything and highlights it.
    void LastPosition();
    Quaternion FirstRotation() const { return firstRotation; }
    /// The world point under the pointer at the piece's own depth before `camera`.
    Vector3 WorldPosition(const Camera& camera) const;
    void Dragging(Vector3 worldPosition);
    void LookAt(Vector3 target);
    /// Put down where it is: normal size, collider on, dynamic.
    void Dropped();
    /// Put down back where it was picked up.
    void ResetPosition();
    /// A cell taking a piece: solid look, filled, shows the credited money.
    void Snap(std::shared_ptr<Material> material, int gainsValue);
    void ChangeMaterial(std::shared_ptr<Material> material);
    void BecomeGrid(std::shared_ptr<Material> material) { ChangeMaterial(std::move(material)); }

    /// Tweens the uniform scale, replacing the scale tween under way; a tween already heading there
    /// is left to run.
    void ScaleTo(float scale, float duration, Ease ease = Ease::OutQuad);
    /// Half the height of the collider's world bounds: how far the centre sits above what it stands on.
    float HalfHeight() const;
    /// Stands the piece on the first collider below it; our physics has no gravity to do it.
    void SettleOnGround();

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    TweenHandle scaleTween;
    float scaleTarget = 1.0f;
    /// Set by OnMove: the pointer is over the lower part of the screen.
    bool inLowerScreen = true;
};

}  // namespace nw
