#include "BuildManager.h"

#include "Dragger.h"
#include "GridManager.h"
#include "LevelGridSetupSO.h"
#include "Pieces.h"
#include "PiecesManagerSO.h"
#include "RandomSpawn.h"

namespace nw {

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

// Placeholder bodies until the build scene lands.
void BuildManager::Awake() {}
void BuildManager::OnDestroy() {}
void BuildManager::SpawnBasePiece() {
    piecesInScene.emplace_back();
}

}  // namespace nw
