#include "Dragger.h"

#include "Pieces.h"

namespace nw {

void Dragger::VisitFields(FieldVisitor& v) {
    v("layerExplorerGet", layerExplorerGet);
    v("cam", cam);
    v("mergeParticle", mergeParticle);
}

// Placeholder body until the build scene lands.
void Dragger::Update() {}

}  // namespace nw
