#pragma once

#include <memory>
#include <vector>

#include "core/base/Singleton.h"
#include "platform/Animator.h"
#include "platform/FieldVisitor.h"
#include "platform/Material.h"
#include "platform/Ref.h"
#include "platform/Task.h"

namespace nw {

class Pieces;

/// The building being assembled: its cells, each a ghost of the piece of some level that belongs
/// there. Placing a piece of the right level on the nearest empty cell fills it and pays; the last
/// cell completes the building.
class GridManager : public Singleton<GridManager> {
    NW_COMPONENT(GridManager)
public:
    float cameraFOV = 60.0f;
    /// Greatest distance between the dragged piece and the nearest cell for a preview or a placement.
    float gridRange = 1.5f;
    int gainsPerSnap = 20;
    int gainsForCompletion = 500;
    /// The cells, in the order of the saved filled-cell array.
    std::vector<Ref<Pieces>> gridPoints;
    std::shared_ptr<Material> firstMaterial;
    std::shared_ptr<Material> gridMaterial;
    /// The cell of the last preview feedback; kept across drags.
    Ref<Pieces> lastGrid;
    /// The finished building's reveal; its object is inactive until completion.
    Ref<Animator> fullHouseAnim;
    bool snaped = false;
    bool isComplete = false;

    bool Has_Completed() const { return isComplete; }

    void InitializeGridPieces(const std::vector<bool>& filledArray);
    /// Seats the held piece in the nearest suitable cell, if any, for this frame.
    void PreviewSnap(Pieces& piece);
    /// Places the released piece when the nearest cell suits it; the caller then removes it.
    bool CanSnap(Pieces& piece);
    void ToggleEnabledPiece(bool toggle, const Pieces& piece);
    void CheckComplete();

    void VisitFields(FieldVisitor& v) override;
    void OnDestroy() override;

private:
    /// The nearest cell to the piece (ties to the earlier), or null when the grid has none.
    Pieces* NearestCell(const Pieces& piece) const;
    bool CanPlaceOn(const Pieces* cell, const Pieces& piece) const;

    Coroutine reveal;
};

}  // namespace nw
