/*
 * Exposes one number as a field and logs each tap.
 */
#include "DropResource.h"

#include "platform/Debug.h"

namespace nw {

void DropResource::VisitFields(FieldVisitor& v) {
    v("resourceDrop", resourceDrop);
}

void DropResource::OnTapDown() {
    Debug::Log("Pegou");
}

}  // namespace nw
