#include "RandomSpawn.h"

namespace nw {

void RandomSpawn::VisitFields(FieldVisitor& v) {
    v("minX", minX);
    v("maxX", maxX);
    v("minZ", minZ);
    v("maxZ", maxZ);
}

}  // namespace nw
