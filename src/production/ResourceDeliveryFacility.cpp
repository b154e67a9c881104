#include "ResourceDeliveryFacility.h"

namespace nw {

void ResourceDeliveryFacility::VisitFields(FieldVisitor& v) {
    Facility::VisitFields(v);
    v("elevatorFacility", elevatorFacility);
}

}  // namespace nw
