/*
 * Rebuilds the build scene from the saved game and keeps the record in step with the pieces on the
 * table. Awake creates the grid, then lays out the stored number of pieces for each level. From
 * then on piecesInScene is the list that counts: merging, outlining, tutorial hints and the saved
 * block counts all work from it. A merge takes two calls in order, since CanMerge leaves the
 * result level in mergeResultLevel and CompleteMerge spends it. Missing assets or templates are
 * logged and skipped, so currentGrid may be empty and the code that uses it tests for that.
 */
#include "BuildManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "BuildTutorial.h"
#include "Dragger.h"
#include "GridManager.h"
#include "LevelGridSetupSO.h"
#include "Pieces.h"
#include "PiecesManagerSO.h"
#include "RandomSpawn.h"
#include "core/base/SavedGame.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/Haptics.h"
#include "platform/Outline.h"
#include "platform/SceneLoader.h"
#include "platform/Transform.h"
#include "platform/Tweens.h"
#include "services/AnalyticsManager.h"
#include "ui/CanvasManager.h"

namespace nw {

namespace {

constexpr float kMergePulseScale = 1.5f;
constexpr float kMergePulseSeconds = 0.1f;

void PulseIfHapticsOn(Engine& engine) {
    if (SavedGame::HapticsOn()) engine.GetHaptics().Pulse(HapticType::MediumImpact);
}

// Matches by address, not by level, so other pieces of the same level stay in the list.
void Erase(std::vector<Ref<Pieces>>& list, const Pieces& piece) {
    std::erase_if(list, [&piece](const Ref<Pieces>& entry) { return entry.Get() == &piece; });
}

}  // namespace

void BuildManager::VisitFields(FieldVisitor& v) {
    v("piecesManagerSO", piecesManagerSO);
    v("gridSetupSO", gridSetupSO);
    v("gridParent", gridParent);
    v("piecesParent", piecesParent);
    v("spawnPoints", spawnPoints, {.maxLength = 64});
    v("dragger", dragger);
    v("buildCam", buildCam);
    v("buildCanvas", buildCanvas);
    v("mergeParticle", mergeParticle);
}

void BuildManager::Awake() {
    if (!dragger) dragger = Ref<Dragger>(GetGameObject().GetComponent<Dragger>());
    SavedGame* save = SavedGame::Current();
    CreateGrid();
    piecesInScene.clear();
    bool clamped = false;
    const std::vector<int> counts = StoredCounts(clamped);
    // Index i holds the count for level i + 1: stored counts of 2, 0, 1 lay out two pieces of
    // level 1 and one of level 3.
    for (std::size_t i = 0; i < counts.size(); ++i) {
        for (int n = 0; n < counts[i]; ++n) InstantiatePiece(static_cast<int>(i) + 1, false, nullptr);
    }
    // The record must describe the pieces that are really there.
    if (clamped) BackupBlocksInScene();
    if (Camera* camera = buildCam.Get(); camera != nullptr && currentGrid)
        camera->fieldOfView = currentGrid->cameraFOV;
    if (save != nullptr && save->Player_Data().lastBuiltIndex == 1) save->ShowReviewPrompt();
}

// Picks the grid by current level and last built index, then fills it with the saved cells. Each
// failure returns before currentGrid is set, so it never refers to a template that lacks a
// GridManager.
void BuildManager::CreateGrid() {
    const SavedGame* save = SavedGame::Current();
    if (save == nullptr || !gridSetupSO) {
        Debug::LogWarning("BuildManager: no saved game or no gridSetupSO; the build scene has no grid");
        return;
    }
    const PlayerData& record = save->Player_Data();
    const TemplateRef* grid = gridSetupSO->GetGrid(record.currentLevel, record.lastBuiltIndex);
    if (grid == nullptr) {
        Debug::LogWarning(fmt::format("{}: no grid for level {} and building {}; the build scene has no grid",
                                      gridSetupSO->name, record.currentLevel, record.lastBuiltIndex));
        return;
    }
    Transform* parent = gridParent ? &gridParent->GetTransform() : nullptr;
    GameObject* made = SceneLoader::Instantiate(GetEngine(), grid->name, parent);
    GridManager* manager = made != nullptr ? made->GetComponentInChildren<GridManager>(true) : nullptr;
    if (manager == nullptr) {
        Debug::LogWarning(
            fmt::format("{}: grid template '{}' has no GridManager", gridSetupSO->name, grid->name));
        return;
    }
    currentGrid = Ref<GridManager>(manager);
    manager->InitializeGridPieces(record.gridFilledBlocks);
}

// Returns a corrected copy and leaves the saved record untouched; clamped tells the caller that
// the two now differ. A negative count such as -3 becomes 0, and one above Max_Pieces_Per_Level is
// cut to that limit, which bounds how many objects Awake creates.
std::vector<int> BuildManager::StoredCounts(bool& clamped) const {
    clamped = false;
    const SavedGame* save = SavedGame::Current();
    if (save == nullptr) return {};
    std::vector<int> counts = save->Player_Data().blocksPerLevel;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        const int kept = std::clamp(counts[i], 0, Max_Pieces_Per_Level);
        if (kept == counts[i]) continue;
        Debug::LogWarning(fmt::format("BuildManager: saved blocksPerLevel[{}] is {}; {} pieces are laid out",
                                      i, counts[i], kept));
        counts[i] = kept;
        clamped = true;
    }
    return counts;
}

void BuildManager::OnDestroy() {
    // When the scene unloads, the pieces and the grid go with it and read as empty here; the record
    // already holds what they were, written after every change.
    const bool piecesAlive = std::all_of(piecesInScene.begin(), piecesInScene.end(),
                                         [](const Ref<Pieces>& piece) { return bool(piece); });
    // A count taken with some references already empty would leave those pieces out and overwrite
    // a good record with a smaller one.
    if (piecesAlive) BackupBlocksInScene();
    if (currentGrid) BackupFilledGrid();
}

float BuildManager::Grid_Distance() const {
    return currentGrid ? currentGrid->GetTransform().Position().z : 0.0f;
}

// Looks for the first recipe containing both levels and, on success, stores its result for
// CompleteMerge. On failure mergeResultLevel keeps its earlier value, so the return value has to
// be checked before merging.
bool BuildManager::CanMerge(int pieceLevel1, int pieceLevel2) {
    // No merging while the tutorial teaches placement.
    if (BuildTutorial::RunningStepNamed(TutorialStepName::DragAndSnap) != nullptr) return false;
    if (!piecesManagerSO) return false;
    for (const PiecesManagerSO::Recipes& entry : piecesManagerSO->recipes) {
        // A result level of 0 marks an entry that yields no piece.
        if (entry.resultLevel == 0) continue;
        bool secondFound = false;
        bool firstFound = false;
        for (int level : entry.recipe) {
            // One recipe entry cannot stand for both pieces. For two level 1 pieces and the recipe
            // 1, 1, the first entry sets secondFound, and the second, failing this test, goes on
            // to set firstFound. A recipe with a single 1 does not match.
            if (level == pieceLevel2 && !secondFound) {
                secondFound = true;
            } else if (level == pieceLevel1) {
                firstFound = true;
            } else if (level != pieceLevel2) {
                break;
            }
        }
        if (firstFound && secondFound) {
            mergeResultLevel = entry.resultLevel;
            return true;
        }
    }
    return false;
}

// Expects a CanMerge that has just returned true for these two pieces. Both leave the list first,
// so the backup below counts the new piece and not the ones it replaces.
void BuildManager::CompleteMerge(Pieces& piece1, Pieces& piece2) {
    Erase(piecesInScene, piece1);
    Erase(piecesInScene, piece2);
    // The result appears where piece2 lies, so it is created before OnMerge is called on piece2.
    InstantiatePiece(mergeResultLevel, true, &piece2.GetTransform());
    if (ParticleSystem* effect = mergeParticle.Get()) effect->Play();
    piece1.OnMerge();
    piece2.OnMerge();
    BackupBlocksInScene();
    PulseIfHapticsOn(GetEngine());
    if (TutorialStep* step = BuildTutorial::RunningStepNamed(TutorialStepName::Merge)) step->ChangeStep();
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) {
        analytics->FireDesignAnalyticsEvent("Interaction:Merge", 1.0f);
        analytics->FireProgressionAnalyticsEvent(ProgressionStatus::Complete, "Interaction_Merge", "", -1);
    }
    if (Dragger* hand = dragger.Get()) hand->EmptyDrag();
}

// Creates a piece, adds it to piecesInScene and places it: on mergeTrans after a merge, otherwise
// at a random spawn point. Returns null, with the list unchanged, when the template is missing or
// unusable. It does not write the record itself; CompleteMerge does so once the list is right.
Pieces* BuildManager::InstantiatePiece(int pieceLevel, bool isFromMerge, Transform* mergeTrans) {
    const TemplateRef* piece = piecesManagerSO ? piecesManagerSO->GetPieceByLevel(pieceLevel) : nullptr;
    if (piece == nullptr) {
        Debug::LogWarning(fmt::format("BuildManager: no piece template for level {}", pieceLevel));
        return nullptr;
    }
    Transform* parent = piecesParent ? &piecesParent->GetTransform() : nullptr;
    GameObject* made = SceneLoader::Instantiate(GetEngine(), piece->name, parent);
    if (made == nullptr) return nullptr;
    Pieces* created = made->GetComponentInChildren<Pieces>(true);
    if (created == nullptr) {
        Debug::LogWarning(fmt::format("BuildManager: piece template '{}' has no Pieces", piece->name));
        // Without a Pieces component the object could not be listed or counted, so it is removed
        // rather than left in the scene.
        GetEngine().Destroy(*made);
        return nullptr;
    }
    piecesInScene.emplace_back(created);
    Transform& transform = created->GetTransform();
    if (isFromMerge && mergeTrans != nullptr) {
        transform.SetPosition(mergeTrans->Position());
        PlayMergeEffect(transform.Position());
        // Two yoyo loops make one swell and one return, 0.1 seconds each, so the piece is back at
        // its starting scale after 0.2 seconds.
        GetEngine()
            .System<Tweens>()
            .DOScale(transform, kMergePulseScale, kMergePulseSeconds)
            .SetLoops(2, LoopType::Yoyo)
            .SetLink(*this);
        return created;
    }
    std::vector<RandomSpawn*> points;
    for (const Ref<RandomSpawn>& point : spawnPoints) {
        // Empty references are dropped first, so the random index always lands on a usable point.
        // With none left, the piece stays where its template put it.
        if (point) points.push_back(point.Get());
    }
    if (!points.empty()) {
        RandomSpawn& point = *points[static_cast<std::size_t>(
            GetEngine().GetRandom().Range(0, static_cast<int>(points.size())))];
        // Called before the position is read, so whatever place it chooses is the one the piece
        // gets.
        point.RandomSpawnPoints();
        transform.SetPosition(point.GetTransform().Position());
    }
    return created;
}

// Plays a burst from a new object at the merge position, leaving mergeParticle itself where it is.
// Only the settings assigned below are carried over; a further setting on mergeParticle must be
// added here to show in the burst.
void BuildManager::PlayMergeEffect(Vector3 position) {
    const ParticleSystem* effect = mergeParticle.Get();
    if (effect == nullptr) return;
    Transform* parent = piecesParent ? &piecesParent->GetTransform() : nullptr;
    GameObject& copy = GetEngine().CreateGameObject("MergeEffect", parent);
    copy.GetTransform().SetPosition(position);
    ParticleSystem& burst = copy.AddComponent<ParticleSystem>();
    burst.startColor = effect->startColor;
    burst.startSize = effect->startSize;
    burst.radius = effect->radius;
    burst.duration = effect->duration;
    burst.burstCount = effect->burstCount;
    burst.Play();
    // One burst: the copy goes once it has played.
    const Ref<ParticleSystem> played(&burst);
    // The delay equals the burst's duration, and the Ref covers the case where the copy has
    // already gone by then.
    GetEngine().System<Tweens>().Delay(burst.duration).SetLink(*this).OnComplete([played] {
        if (played) played->GetEngine().Destroy(played->GetGameObject());
    });
}

void BuildManager::SpawnBasePiece() {
    InstantiatePiece(1, false, nullptr);
}

// Takes the piece out of the list before the backup, so the saved counts no longer include it. The
// piece itself is not destroyed here.
void BuildManager::RemovePieceFromList(Pieces& piece) {
    Erase(piecesInScene, piece);
    PulseIfHapticsOn(GetEngine());
    BackupBlocksInScene();
}

// Switches the outline of every listed piece that shares this piece's level, including the piece
// itself while it is in the list.
void BuildManager::ToggleOutline(bool outline, const Pieces& piece) {
    for (const Ref<Pieces>& entry : piecesInScene) {
        Pieces* other = entry.Get();
        if (other == nullptr || other->level != piece.level) continue;
        if (Outline* highlight = other->outline.Get()) highlight->SetEnabled(outline);
    }
}

void BuildManager::OnGridComplete() {
    if (Canvas* canvas = buildCanvas.Get()) canvas->GetGameObject().SetActive(false);
}

// Chooses the two ends of the tutorial finger's path: first piece to last grid point while placing
// is taught, first piece to second while merging is taught. Both ends are cleared first, so they
// stay empty when no such step runs or too little is there to point at.
void BuildManager::CheckTutorialTrigger() {
    fingerFrom = {};
    fingerTo = {};
    std::vector<Pieces*> pieces;
    for (const Ref<Pieces>& entry : piecesInScene) {
        if (entry) pieces.push_back(entry.Get());
    }
    if (BuildTutorial::RunningStepNamed(TutorialStepName::DragAndSnap) != nullptr) {
        if (pieces.empty() || !currentGrid || currentGrid->gridPoints.empty() ||
            !currentGrid->gridPoints.back())
            return;
        fingerFrom = Ref<Pieces>(pieces.front());
        fingerTo = currentGrid->gridPoints.back();
    } else if (BuildTutorial::RunningStepNamed(TutorialStepName::Merge) != nullptr) {
        if (pieces.size() < 2) return;
        fingerFrom = Ref<Pieces>(pieces[0]);
        fingerTo = Ref<Pieces>(pieces[1]);
    }
}

// Rebuilds the counts from the list instead of adjusting the old ones. Pieces of levels 1, 1 and 3
// with five templates give 2, 0, 1, 0, 0, the layout that Awake reads back.
void BuildManager::BackupBlocksInScene() {
    SavedGame* save = SavedGame::Current();
    if (save == nullptr) return;
    std::vector<int> counts(piecesManagerSO ? piecesManagerSO->pieces.size() : 0, 0);
    for (const Ref<Pieces>& entry : piecesInScene) {
        const Pieces* piece = entry.Get();
        // Level 0 or below would become a huge index once cast to an unsigned type, so such a
        // piece is left out.
        if (piece == nullptr || piece->level < 1) continue;
        const auto index = static_cast<std::size_t>(piece->level - 1);
        // A level beyond the known templates still gets counted, with zeros filling the gap.
        if (index >= counts.size()) counts.resize(index + 1, 0);
        counts[index] += 1;
    }
    save->Player_Data().blocksPerLevel = std::move(counts);
    save->RequestSave();
    if (CanvasManager* canvas = CanvasManager::Instance()) canvas->UpdateBlockText();
}

void BuildManager::BackupFilledGrid() {
    SavedGame* save = SavedGame::Current();
    if (save == nullptr || !currentGrid) return;
    // These are the cells that CreateGrid hands to InitializeGridPieces the next time the scene
    // opens.
    save->Player_Data().gridFilledBlocks = currentGrid->FilledCells();
    save->RequestSave();
}

}  // namespace nw
