#pragma once

#include <vector>

#include "BuildRegionArea.h"
#include "BuildRegionBlocks.h"
#include "platform/Component.h"
#include "platform/FieldVisitor.h"
#include "platform/Ref.h"

namespace nw {

/// The building site of the main scene: each building of the build scene shows as not reached yet,
/// under construction with the blocks waiting for it, or built.
class BuildRegion : public Component {
    NW_COMPONENT(BuildRegion)
public:
    /// One per building of the build scene, in building order.
    std::vector<Ref<BuildRegionArea>> buildingsArray;

    /// The waiting blocks of the building under construction; empty once every building is built.
    const Ref<BuildRegionBlocks>& currentRegionBlocks() const { return currentRegionBlocks_; }

    /// Shows every building by its place against the number of buildings completed so far; a building
    /// completed since the last call is revealed.
    void UpdateRegionVisual();
    /// Shows the blocks now waiting on the building under construction.
    void UpdateBlocksVisual();

    void Start() override { UpdateRegionVisual(); }
    void VisitFields(FieldVisitor& v) override { v("buildingsArray", buildingsArray, {.maxLength = 64}); }

private:
    Ref<BuildRegionBlocks> currentRegionBlocks_;
};

}  // namespace nw
