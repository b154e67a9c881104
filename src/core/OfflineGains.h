#pragma once

#include "platform/Component.h"

namespace nw {

/// The screen that offers the earnings of the time away.
class OfflineGains : public Component {
    NW_COMPONENT(OfflineGains)
};

}  // namespace nw
