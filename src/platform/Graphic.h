#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace nw {

/// Something a canvas draws on its element's rect: an Image or a TextLabel.
class Graphic : public Component {
public:
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    /// Whether taps on the rect hit this element (and stop there).
    bool raycastTarget = true;

protected:
    explicit Graphic(bool raycastTargetByDefault) : raycastTarget(raycastTargetByDefault) {}
};

}  // namespace nw
