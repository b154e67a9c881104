#pragma once

#include "platform/Asset.h"

namespace nw {

/// The outfits of clients, workers and special clients.
class CharacterVisualSO : public Asset {
    NW_ASSET(CharacterVisualSO)
};

}  // namespace nw
