#pragma once

#include "Facility.h"

namespace nw {

/// The builder facility: its spots are priced by their own table, one row per area.
class MinerFacility : public Facility {
    NW_COMPONENT(MinerFacility)
public:
    float WorkTime() const { return baseWorkTime; }

    /// Entry `spotIndex` of the builders' row of this facility's area; 0 without an area, a managed
    /// area, a table or such an entry.
    int GetWorkerSpotPrice(const WorkSpotsValues* values, int spotIndex) override;
};

}  // namespace nw
