#pragma once

#include "Component.h"
#include "FieldVisitor.h"
#include "Math.h"

namespace nw {

/// A sun shining along its transform's forward axis; the front end shades faces by the first one that
/// is on, and by a fixed sun when none is.
class Light : public Component {
    NW_COMPONENT(Light)
public:
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    /// Share of a face's colour that the sun adds when it faces the light squarely.
    float intensity = 0.45f;
    /// Share that every face gets, lit or not.
    float ambient = 0.55f;
    /// Faces below cast a dark mark on the ground plane under them.
    bool shadows = false;

    void VisitFields(FieldVisitor& v) override {
        v("color", color);
        v("intensity", intensity, {.min = 0.0f, .max = 4.0f});
        v("ambient", ambient, {.min = 0.0f, .max = 2.0f});
        v("shadows", shadows);
    }
};

}  // namespace nw
