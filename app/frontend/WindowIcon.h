#pragma once

#include "SdlHandles.h"

namespace nw {

/// The game's icon, drawn at start: a golden pyramid under a blue sky.
SurfaceHandle CreateWindowIcon();

}  // namespace nw
