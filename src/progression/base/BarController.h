#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace nw {

class Image;

/// The five-slice level bar of an upgrade button: it shows the progress inside the current block of
/// five levels, and is full at the maximum level.
class BarController : public Component {
    NW_COMPONENT(BarController)
public:
    void LightBarSlices(float level, bool max);
    void SetBarLevel(int /*level*/) {}

    void VisitFields(FieldVisitor& v) override;

private:
    std::vector<Ref<Image>> slices;
    Color lightColor{1.0f, 0.8f, 0.25f, 1.0f};
    Color darktColor{0.3f, 0.25f, 0.2f, 1.0f};
};

}  // namespace nw
