/*
 * Shows the first models of the list, one per block held: with 3 held, models 0 to 2 show, and
 * without player progress none do.
 */
#include "BuildRegionBlocks.h"

#include "core/base/PlayerProgress.h"

namespace nw {

void BuildRegionBlocks::SetupBlocks() {
    const PlayerProgress* progress = PlayerProgress::Current();
    const int waiting = progress != nullptr ? progress->Block_Amount() : 0;
    for (std::size_t i = 0; i < blocksArray.size(); ++i) {
        if (GameObject* block = blocksArray[i].Get()) block->SetActive(static_cast<int>(i) < waiting);
    }
}

}  // namespace nw
