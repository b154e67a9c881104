#pragma once

#include <memory>
#include <vector>

#include "core/base/Singleton.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/FieldVisitor.h"
#include "platform/GameObject.h"
#include "platform/ParticleSystem.h"
#include "platform/Ref.h"
#include "platform/TemplateRef.h"

namespace nw {

class Dragger;
class GridManager;
class LevelGridSetupSO;
class Pieces;
class PiecesManagerSO;
class RandomSpawn;

/// The build scene's manager; exists only while the build scene is open. Builds the current grid,
/// lays out one piece per stored block, merges pieces and keeps the stored counts equal to the
/// pieces in the scene.
class BuildManager : public Singleton<BuildManager> {
    NW_COMPONENT(BuildManager)
public:
    std::shared_ptr<PiecesManagerSO> piecesManagerSO;
    std::shared_ptr<LevelGridSetupSO> gridSetupSO;
    Ref<GameObject> gridParent;
    Ref<GameObject> piecesParent;
    std::vector<Ref<RandomSpawn>> spawnPoints;
    Ref<Dragger> dragger;
    Ref<Camera> buildCam;
    Ref<Canvas> buildCanvas;
    Ref<ParticleSystem> mergeParticle;
    Ref<GridManager> currentGrid;
    std::vector<Ref<Pieces>> piecesInScene;
    /// The level the last matching recipe of CanMerge makes; 0 when none matched.
    int mergeResultLevel = 0;

    /// The world z of the current grid: the depth of the plane pieces move in over the upper screen.
    float Grid_Distance() const;
    /// True when a recipe combines the dragged piece's level with the level of the piece below it.
    bool CanMerge(int pieceLevel1, int pieceLevel2);
    void CompleteMerge(Pieces& piece1, Pieces& piece2);
    Pieces* InstantiatePiece(int pieceLevel, bool isFromMerge, Transform* mergeTrans);
    /// Creates one stored level-1 piece in the scene, as the main game finishes a block.
    virtual void SpawnBasePiece();
    void RemovePieceFromList(Pieces& piece);
    void ToggleOutline(bool outline, const Pieces& piece);
    void OnGridComplete();
    void CheckTutorialTrigger();
    /// Stores the count of pieces per level in the saved record.
    void BackupBlocksInScene();
    /// Stores the grid's filled cells (empty once complete) in the saved record.
    void BackupFilledGrid();

    /// Most pieces of one level laid out at set-up; a saved count beyond it is taken as this many.
    static constexpr int Max_Pieces_Per_Level = 100;

    /// The two ends of the tutorial finger's way, as the last CheckTutorialTrigger chose them; empty
    /// when no step wants it.
    const Ref<Pieces>& FingerFrom() const { return fingerFrom; }
    const Ref<Pieces>& FingerTo() const { return fingerTo; }

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

private:
    void CreateGrid();
    /// The saved counts per level, each kept within 0..Max_Pieces_Per_Level with a log line.
    std::vector<int> StoredCounts(bool& clamped) const;
    void PlayMergeEffect(Vector3 position);

    Ref<Pieces> fingerFrom;
    Ref<Pieces> fingerTo;
};

}  // namespace nw
