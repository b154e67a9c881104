#include "MinerFacility.h"

#include "core/base/GameArea.h"
#include "core/base/WorkSpotsValues.h"

namespace nw {

int MinerFacility::GetWorkerSpotPrice(const WorkSpotsValues* values, int spotIndex) {
    const GameArea* area = parentArea.Get();
    if (area == nullptr || !area->HasManager() || values == nullptr) return 0;
    // Asked every step by the ghost's colour: a missing row or entry is quietly free, never a fault.
    const int row = area->Index();
    if (row < 0 || row >= static_cast<int>(values->builders.size())) return 0;
    const auto& spots = values->builders[static_cast<std::size_t>(row)].spots;
    if (spotIndex < 0 || spotIndex >= static_cast<int>(spots.size())) return 0;
    return spots[static_cast<std::size_t>(spotIndex)];
}

}  // namespace nw
