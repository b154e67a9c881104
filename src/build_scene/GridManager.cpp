#include "GridManager.h"

#include "Pieces.h"

namespace nw {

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

// Placeholder body until the build scene lands.
void GridManager::OnDestroy() {}

}  // namespace nw
