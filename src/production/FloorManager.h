#pragma once

#include "core/base/Singleton.h"
#include "platform/EngineEvent.h"

namespace nw {

/// Switches between the surface and the underground floor.
class FloorManager : public Singleton<FloorManager> {
    NW_COMPONENT(FloorManager)
public:
    /// Raised on every floor change; work spots refresh their tap colliders.
    static constexpr EngineEvent<FloorManager, "UpdateMachineColliders"> UpdateMachineColliders{};
};

}  // namespace nw
