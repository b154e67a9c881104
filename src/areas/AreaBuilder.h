#pragma once

#include "Area.h"
#include "platform/Component.h"
#include "platform/EngineValue.h"
#include "platform/FieldVisitor.h"
#include "platform/Ref.h"

namespace nw {

/// The builder area that raises an area's structure; the last activated one is remembered.
class AreaBuilder : public Component {
    NW_COMPONENT(AreaBuilder)
public:
    /// Kept by the engine, so each engine remembers its own builder.
    static constexpr EngineValue<AreaBuilder, "CurrentBuilder", Ref<AreaBuilder>> CurrentBuilder{};

    Ref<Area> area;
    bool isUnlocked = false;

    void Activate() {
        isUnlocked = true;
        CurrentBuilder.Set(Ref<AreaBuilder>(this));
    }

    void VisitFields(FieldVisitor& v) override { v("area", area); }
};

}  // namespace nw
