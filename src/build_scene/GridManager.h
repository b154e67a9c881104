#pragma once

#include <memory>
#include <vector>

#include "core/base/Singleton.h"
#include "platform/Animator.h"
#include "platform/EngineEvent.h"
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

    /// Raised when the finished building has been shown and the main scene shows it too: time to
    /// leave the build scene.
    static constexpr EngineEvent<GridManager, "OnBuildingRevealed"> OnBuildingRevealed{};
    /// Seconds of the reveal before the cells are hidden, then before the scene is left.
    static constexpr double Hide_Cells_Seconds = 1.0;
    static constexpr double Leave_Seconds = 2.0;

    bool Has_Completed() const { return isComplete; }
    /// The filled flag of every cell in order; empty once the building is complete.
    std::vector<bool> FilledCells() const;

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
    /// Drops, with a log line, a cell that lies where an earlier one does.
    void IgnoreDoubledCells();
    Task Reveal();

    Coroutine reveal;
};

}  // namespace nw
