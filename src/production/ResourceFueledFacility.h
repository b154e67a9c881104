#pragma once

#include "StorageFacility.h"

namespace nw {

/// A facility whose spots turn stored units into output (building blocks or stored units).
class ResourceFueledFacility : public Facility {
    NW_COMPONENT(ResourceFueledFacility)
public:
    /// Where the output goes; none: the output becomes building blocks.
    Ref<StorageFacility> deliverStorage;

    void VisitFields(FieldVisitor& v) override;
};

}  // namespace nw
