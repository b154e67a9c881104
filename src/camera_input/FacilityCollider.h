#pragma once

#include "platform/Component.h"

namespace nw {

/// The tap-to-focus collider of a facility.
class FacilityCollider : public Component {
    NW_COMPONENT(FacilityCollider)
public:
    void Focus(bool /*centerCamera*/, bool /*zoomIn*/) { focused = true; }
    void Unfocus() { focused = false; }
    bool focused = false;
};

}  // namespace nw
