#pragma once

#include "platform/Camera.h"
#include "platform/Component.h"
#include "platform/FieldVisitor.h"
#include "platform/Math.h"
#include "platform/ParticleSystem.h"
#include "platform/Ray.h"
#include "platform/Ref.h"
#include "platform/Tween.h"

namespace nw {

class Pieces;

/// The build scene's touch handler: picks a piece up under the primary pointer, moves it while the
/// grid previews its place, and on release merges it, places it, puts it down or sends it back.
class Dragger : public Component {
    NW_COMPONENT(Dragger)
public:
    /// The layers the pointer ray can hit (pieces and ground).
    int layerExplorerGet = ~0;
    RaycastHit hit;
    /// The point the held piece faces.
    Vector3 target{0.0f};
    Ref<Pieces> draggable;
    Ref<Camera> cam;
    Ref<ParticleSystem> mergeParticle;
    bool dragging = false;

    bool RayHit(int layerMask);
    void LockCamera();
    void TargetRayHit(Pieces& piece);
    void MergeTween(Pieces& held, Pieces& mergeable);
    void EmptyDrag();

    /// Seconds the held piece takes to move onto the piece it merges with.
    static constexpr float Merge_Seconds = 0.2f;

    /// A released piece is on its way into a merge; the pointer is ignored until EmptyDrag.
    bool IsMerging() const { return merging; }

    void VisitFields(FieldVisitor& v) override;
    void Update() override;
    void OnDestroy() override;

private:
    /// The piece on the hit collider's object or its nearest parent that has one.
    Pieces* HitPiece() const;
    void Press();
    void Hold(Pieces& piece);
    void Release(Pieces& piece);
    void StartMerge(Pieces& held, Pieces& other);

    bool merging = false;
    TweenHandle mergeMove;
    TweenHandle mergeTurn;
};

}  // namespace nw
