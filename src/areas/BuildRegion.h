#pragma once

#include "platform/Component.h"

namespace nw {

/// The building site's visuals in the main scene.
class BuildRegion : public Component {
    NW_COMPONENT(BuildRegion)
public:
    void UpdateBlocksVisual() { ++blockVisualRefreshes; }
    int BlockVisualRefreshes() const { return blockVisualRefreshes; }

private:
    int blockVisualRefreshes = 0;
};

}  // namespace nw
