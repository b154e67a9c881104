#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace nw {

/// Spins its object about its own axes: direction x speed x 100 degrees a second.
class Rotator : public Component {
    NW_COMPONENT(Rotator)
public:
    Vector3 direction{0.0f, 0.0f, 1.0f};
    float speed = 1.0f;

    void VisitFields(FieldVisitor& v) override;
    void Update() override;
};

}  // namespace nw
