#pragma once

#include "platform/Component.h"

namespace nw {

/// Routes taps on a facility; can drop its focus highlight.
class TapCollider : public Component {
    NW_COMPONENT(TapCollider)
public:
    void Unfocus() { focused = false; }
    bool focused = false;
};

}  // namespace nw
