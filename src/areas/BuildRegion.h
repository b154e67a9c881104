#pragma once

#include "platform/Component.h"

namespace nw {

/// The building site's visuals in the main scene.
class BuildRegion : public Component {
    NW_COMPONENT(BuildRegion)
public:
    void UpdateBlocksVisual() { ++blockVisualRefreshes; }
    int BlockVisualRefreshes() const { return blockVisualRefreshes; }
    /// Shows the buildings completed so far.
    void UpdateRegion() { ++regionRefreshes; }
    int RegionRefreshes() const { return regionRefreshes; }

private:
    int blockVisualRefreshes = 0;
    int regionRefreshes = 0;
};

}  // namespace nw
