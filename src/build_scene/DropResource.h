#pragma once

#include "platform/Component.h"
#include "platform/FieldVisitor.h"

namespace nw {

/// A tappable prop of the build scene that only notes the tap.
class DropResource : public Component {
    NW_COMPONENT(DropResource)
public:
    float resourceDrop = 0.0f;

    void OnTapDown() override;
    void VisitFields(FieldVisitor& v) override;
};

}  // namespace nw
