#pragma once

#include "Component.h"
#include "FieldVisitor.h"
#include "Math.h"

namespace nw {

/// A highlight the front end draws around the meshes of its object while the component is enabled.
class Outline : public Component {
    NW_COMPONENT(Outline)
public:
    Color outlineColor{1.0f, 0.92f, 0.55f, 1.0f};
    /// Screen pixels.
    float outlineWidth = 3.0f;

    void VisitFields(FieldVisitor& v) override {
        v("outlineColor", outlineColor);
        v("outlineWidth", outlineWidth, {.min = 0.0f, .max = 32.0f});
    }
};

}  // namespace nw
