/*
 * Runs the building being assembled, from restoring its saved cells to revealing the finished
 * house. InitializeGridPieces has to come first, as it cleans the cell list and sets each cell's
 * state. During a drag PreviewSnap shows the seat, and on release CanSnap fills the cell, pays and
 * saves; both rely on NearestCell and CanPlaceOn. The order of gridPoints and the isFilled flags
 * form the saved state. CheckComplete closes the building once and starts Reveal.
 */
#include "GridManager.h"

#include <algorithm>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "BuildManager.h"
#include "BuildTutorial.h"
#include "Pieces.h"
#include "PiecesManagerSO.h"
#include "core/base/BuildProgress.h"
#include "core/base/Economy.h"
#include "core/base/SavedGame.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Haptics.h"
#include "platform/Transform.h"
#include "platform/Tweens.h"

namespace nw {

namespace {

/// Cells closer than this lie at one place.
constexpr float kSamePlace = 1e-4f;
constexpr float kPreviewScaleSeconds = 0.5f;

/// Pays a flat amount through the game's economy; nothing without one.
int Pay(int gains) {
    Economy* economy = Economy::Current();
    return economy != nullptr ? economy->GenerateMoney(static_cast<float>(gains)) : 0;
}

void PulseIfHapticsOn(Engine& engine) {
    if (SavedGame::HapticsOn()) engine.GetHaptics().Pulse(HapticType::MediumImpact);
}

}  // namespace

void GridManager::VisitFields(FieldVisitor& v) {
    v("cameraFOV", cameraFOV, {.min = 1.0f, .max = 179.0f});
    v("gridRange", gridRange, {.min = 0.0f});
    v("gainsPerSnap", gainsPerSnap, {.min = 0});
    v("gainsForCompletion", gainsForCompletion, {.min = 0});
    v("gridPoints", gridPoints, {.maxLength = 1024});
    v("firstMaterial", firstMaterial);
    v("gridMaterial", gridMaterial);
    v("fullHouseAnim", fullHouseAnim);
}

// The reveal coroutine works on this object's cells, so it must stop with it.
void GridManager::OnDestroy() {
    StopCoroutine(reveal);
}

std::vector<bool> GridManager::FilledCells() const {
    std::vector<bool> filled;
    if (isComplete) return filled;
    filled.reserve(gridPoints.size());
    // A missing cell is stored as unfilled rather than skipped, so entry i still belongs to cell
    // i.
    for (const Ref<Pieces>& cell : gridPoints) filled.push_back(cell && cell->isFilled);
    return filled;
}

// Of two cells at one place, NearestCell returns the earlier on a tie, so the later could stay
// empty and hold up completion. Null entries are dropped as well, which is why
// InitializeGridPieces may dereference every entry afterwards.
void GridManager::IgnoreDoubledCells() {
    std::vector<Ref<Pieces>> kept;
    for (std::size_t i = 0; i < gridPoints.size(); ++i) {
        Pieces* cell = gridPoints[i].Get();
        if (cell == nullptr) continue;
        const Vector3 place = cell->GetTransform().Position();
        const auto same = std::find_if(kept.begin(), kept.end(), [&place](const Ref<Pieces>& other) {
            return glm::distance(other->GetTransform().Position(), place) < kSamePlace;
        });
        if (same != kept.end()) {
            Debug::LogWarning(fmt::format("{}: grid cell '{}' lies where cell '{}' does; it is ignored",
                                          GetGameObject().name, cell->GetGameObject().name,
                                          (*same)->GetGameObject().name));
            // Once out of gridPoints the cell is no longer reached by ToggleEnabledPiece, so it
            // stays hidden.
            cell->GetGameObject().SetActive(false);
            continue;
        }
        kept.push_back(gridPoints[i]);
    }
    gridPoints = std::move(kept);
}

void GridManager::InitializeGridPieces(const std::vector<bool>& filledArray) {
    IgnoreDoubledCells();
    // Compared after the doubled cells are gone, because flags are matched by index and a
    // different length could mark the wrong cells. Twelve saved flags for ten cells are all
    // discarded.
    const bool useSaved = !filledArray.empty() && filledArray.size() == gridPoints.size();
    if (!filledArray.empty() && !useSaved) {
        Debug::LogWarning(
            fmt::format("{}: the saved gridFilledBlocks has {} entries for {} cells; the grid starts empty",
                        GetGameObject().name, filledArray.size(), gridPoints.size()));
    }
    const BuildManager* manager = BuildManager::Instance();
    // Zero means the number of templates is unknown, and the level check below is then skipped.
    // With 5 levels, a cell of level 6 counts as filled.
    const int levels =
        manager != nullptr && manager->piecesManagerSO ? manager->piecesManagerSO->LevelCount() : 0;
    for (std::size_t i = 0; i < gridPoints.size(); ++i) {
        Pieces& cell = *gridPoints[i];
        cell.isGrid = true;
        // With its collider off a cell lets the pointer ray through, which Dragger::Release
        // depends on; the kinematic body keeps it from falling.
        if (Collider* shape = cell.collider.Get()) shape->SetEnabled(false);
        if (Rigidbody* body = cell.rb.Get()) body->isKinematic = true;
        bool filled = useSaved && filledArray[i];
        // No piece can ever fill such a cell, so it must not hold the building back.
        if (levels > 0 && cell.level > levels) {
            Debug::LogWarning(fmt::format(
                "{}: grid cell '{}' wants level {}, which has no piece template; it counts as filled",
                GetGameObject().name, cell.GetGameObject().name, cell.level));
            filled = true;
        }
        if (filled) {
            // Sets look and flag directly instead of calling Snap, so restoring a cell pays
            // nothing and shows no feedback text.
            cell.ChangeMaterial(firstMaterial);
            cell.isFilled = true;
        } else {
            cell.BecomeGrid(gridMaterial);
        }
    }
}

// Filled cells and cells of other levels compete too, and CanPlaceOn then judges only the winner.
// A filled cell 0.3 away therefore wins over a fitting empty one 0.9 away, and the piece is not
// seated.
Pieces* GridManager::NearestCell(const Pieces& piece) const {
    const Vector3 place = piece.GetTransform().Position();
    Pieces* nearest = nullptr;
    float best = 0.0f;
    for (const Ref<Pieces>& ref : gridPoints) {
        Pieces* cell = ref.Get();
        if (cell == nullptr) continue;
        const float distance = glm::distance(cell->GetTransform().Position(), place);
        if (nearest == nullptr || distance < best) {
            nearest = cell;
            best = distance;
        }
    }
    return nearest;
}

bool GridManager::CanPlaceOn(const Pieces* cell, const Pieces& piece) const {
    if (cell == nullptr || cell->isFilled || cell->level != piece.level) return false;
    // The limit is inclusive: with a gridRange of 1.5, a distance of exactly 1.5 still counts.
    return glm::distance(cell->GetTransform().Position(), piece.GetTransform().Position()) <= gridRange;
}

void GridManager::ToggleEnabledPiece(bool toggle, const Pieces& piece) {
    for (const Ref<Pieces>& ref : gridPoints) {
        Pieces* cell = ref.Get();
        if (cell != nullptr && !cell->isFilled && cell->level == piece.level)
            cell->GetGameObject().SetActive(toggle);
    }
}

void GridManager::PreviewSnap(Pieces& piece) {
    // Runs every frame before the range check, so a ghost hidden by the previous frame's preview
    // reappears as soon as the piece moves away from it.
    ToggleEnabledPiece(true, piece);
    Pieces* cell = NearestCell(piece);
    if (!CanPlaceOn(cell, piece)) return;
    // Feedback comes once per cell. As lastGrid outlives the preview, leaving a cell and returning
    // to it gives no second pulse unless another cell was previewed in between.
    if (cell != lastGrid.Get()) snaped = false;
    if (!snaped) {
        PulseIfHapticsOn(GetEngine());
        Debug::Log("treme treme");
        lastGrid = Ref<Pieces>(cell);
        snaped = true;
    }
    // Hides the ghost so that only the held piece is seen in the seat.
    cell->GetGameObject().SetActive(false);
    piece.ScaleTo(1.0f, kPreviewScaleSeconds);
    Transform& seat = cell->GetTransform();
    piece.GetTransform().SetPosition(seat.Position());
    piece.GetTransform().SetRotation(seat.Rotation());
}

// Carries out the placement as well as testing it: on true the cell is filled and paid for, and
// the caller must remove the loose piece.
bool GridManager::CanSnap(Pieces& piece) {
    Pieces* cell = NearestCell(piece);
    if (!CanPlaceOn(cell, piece)) return false;
    // Brings back the cell that PreviewSnap hid. It has to precede Snap, because
    // ToggleEnabledPiece passes over filled cells.
    ToggleEnabledPiece(true, piece);
    // The label shows the amount Pay returns, not gainsPerSnap itself; without an economy that is
    // 0.
    cell->Snap(firstMaterial, Pay(gainsPerSnap));
    CheckComplete();
    // Written at once, so that a crash or a quit inside the build scene keeps the placement.
    if (!isComplete) {
        if (BuildManager* manager = BuildManager::Instance()) manager->BackupFilledGrid();
    }
    if (TutorialStep* step = BuildTutorial::RunningStepNamed(TutorialStepName::DragAndSnap))
        step->ChangeStep();
    return true;
}

void GridManager::CheckComplete() {
    if (isComplete) return;
    for (const Ref<Pieces>& cell : gridPoints) {
        if (cell && !cell->isFilled) return;
    }
    // Set before the backup below, since FilledCells returns an empty array only once this is
    // true. It also keeps the completion reward from being paid twice.
    isComplete = true;
    Pay(gainsForCompletion);
    BuildProgress::OnGridCompleted();
    // In the same step as the index: a finished grid must never be restored over the next building.
    if (BuildManager* manager = BuildManager::Instance()) {
        manager->BackupFilledGrid();
        manager->OnGridComplete();
    }
    if (Animator* building = fullHouseAnim.Get()) {
        building->GetGameObject().SetActive(true);
        building->SetTrigger("Completed_Trigger");
    }
    reveal = StartCoroutine(Reveal());
}

// Hides the cells 1 second after completion and raises the event 2 seconds later, 3 in all. The
// region visuals are updated before the event, so listeners that leave the scene on it find them
// current.
Task GridManager::Reveal() {
    co_await WaitSeconds{Hide_Cells_Seconds};
    for (const Ref<Pieces>& cell : gridPoints) {
        if (cell) cell->GetGameObject().SetActive(false);
    }
    co_await WaitSeconds{Leave_Seconds};
    BuildProgress::UpdateRegionVisuals();
    OnBuildingRevealed.Raise();
}

}  // namespace nw
