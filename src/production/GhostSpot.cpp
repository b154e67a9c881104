/*
 * Passes a ghost object's renderer list to the field visitor.
 */
#include "GhostSpot.h"

#include "platform/Renderer.h"

namespace nw {

void GhostSpot::VisitFields(FieldVisitor& v) {
    v("objects", objects, {.maxLength = 256});
}

}  // namespace nw
