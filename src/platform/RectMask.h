#pragma once

#include "platform/Component.h"

namespace nw {

/// Clips what its element's children draw, and where they take taps, to the element's own rect on the
/// screen (its bounding box when turned). Children wholly outside are left out of the draw list.
class RectMask : public Component {
    NW_COMPONENT(RectMask)
};

}  // namespace nw
