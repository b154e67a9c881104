#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/FieldVisitor.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace nw {

/// The blocks waiting on the building under construction: one model per block held, as many as there
/// are models.
class BuildRegionBlocks : public Component {
    NW_COMPONENT(BuildRegionBlocks)
public:
    std::vector<Ref<GameObject>> blocksArray;

    /// Model i shows exactly when i is below the number of blocks held.
    void SetupBlocks();

    void Start() override { SetupBlocks(); }
    void VisitFields(FieldVisitor& v) override { v("blocksArray", blocksArray, {.maxLength = 256}); }
};

}  // namespace nw
