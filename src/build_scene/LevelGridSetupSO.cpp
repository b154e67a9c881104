/*
 * Finds the grid template for a level and a building index, giving null when either is out of
 * range. The pointer refers into the asset's own list, so it is valid only while that list is
 * unchanged.
 */
#include "LevelGridSetupSO.h"

namespace nw {

const TemplateRef* LevelGridSetupSO::GetGrid(int currentLevel, int currentGridIndex) const {
    if (currentLevel < 1 || currentLevel > static_cast<int>(levelInfos.size())) return nullptr;
    const std::vector<TemplateRef>& grids = levelInfos[static_cast<std::size_t>(currentLevel - 1)].grids;
    if (currentGridIndex < 0 || currentGridIndex >= static_cast<int>(grids.size())) return nullptr;
    return &grids[static_cast<std::size_t>(currentGridIndex)];
}

int LevelGridSetupSO::FirstLevelGridCount() const {
    return levelInfos.empty() ? 0 : static_cast<int>(levelInfos.front().grids.size());
}

}  // namespace nw
