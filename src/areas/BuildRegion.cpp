#include "BuildRegion.h"

#include "core/base/SavedGame.h"

namespace nw {

void BuildRegion::UpdateRegionVisual() {
    const SavedGame* save = SavedGame::Current();
    const int built = save != nullptr ? save->Player_Data().lastBuiltIndex : 0;
    // Past the last building nothing is under construction, and the blocks of the last one built must
    // not come back with the next block made.
    currentRegionBlocks_ = Ref<BuildRegionBlocks>();
    for (std::size_t i = 0; i < buildingsArray.size(); ++i) {
        BuildRegionArea* building = buildingsArray[i].Get();
        if (building == nullptr) continue;
        const int index = static_cast<int>(i);
        if (built < index) {
            building->ResetVisual();
        } else if (built == index) {
            building->SetupVisual(false);
            currentRegionBlocks_ = building->onConstructionObject;
        } else {
            building->SetupVisual(true);
        }
    }
    // The building that is now under construction shows what already waits for it.
    UpdateBlocksVisual();
}

void BuildRegion::UpdateBlocksVisual() {
    if (BuildRegionBlocks* blocks = currentRegionBlocks_.Get()) blocks->SetupBlocks();
}

}  // namespace nw
