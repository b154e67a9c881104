#include "ResourceFueledFacility.h"

namespace nw {

void ResourceFueledFacility::VisitFields(FieldVisitor& v) {
    Facility::VisitFields(v);
    v("deliverStorage", deliverStorage);
}

}  // namespace nw
