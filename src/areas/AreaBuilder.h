#pragma once

#include "Area.h"
#include "AreaManager.h"
#include "platform/EngineValue.h"
#include "platform/FieldVisitor.h"
#include "platform/Ref.h"
#include "production/BlockDeliveryTarget.h"

namespace nw {

/// The builder area that raises an area's structure; the last activated one is remembered.
class AreaBuilder : public BlockDeliveryTarget {
    NW_COMPONENT(AreaBuilder)
public:
    /// Kept by the engine, so each engine remembers its own builder.
    static constexpr EngineValue<AreaBuilder, "CurrentBuilder", Ref<AreaBuilder>> CurrentBuilder{};

    Ref<Area> area;
    bool isUnlocked = false;
    int blocksPerDeliver = 0;
    Ref<AreaManager> deliverBlocksArea;

    void Activate() {
        isUnlocked = true;
        CurrentBuilder.Set(Ref<AreaBuilder>(this));
    }

    /// Counts one builder's delivery into the target area (its pyramid and purchase come later).
    void DeliverBlocks() override {
        if (AreaManager* target = deliverBlocksArea.Get()) target->blocksDelivered += blocksPerDeliver;
    }

    void VisitFields(FieldVisitor& v) override {
        v("area", area);
        v("blocksPerDeliver", blocksPerDeliver, {.min = 0, .max = 1000000});
        v("deliverBlocksArea", deliverBlocksArea);
    }
};

}  // namespace nw
