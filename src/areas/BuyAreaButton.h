#pragma once

#include "platform/Component.h"

namespace nw {

class AreaManager;

/// The world-space icon that offers a locked area for purchase.
class BuyAreaButton : public Component {
    NW_COMPONENT(BuyAreaButton)
public:
    void Setup(AreaManager& area) {
        preparedFor = &area;
        ++setups;
    }

    const AreaManager* preparedFor = nullptr;
    int setups = 0;
};

}  // namespace nw
