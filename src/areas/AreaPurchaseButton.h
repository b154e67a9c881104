#pragma once

#include "platform/Component.h"

namespace nw {

class AreaManager;

/// The button that offers a locked area for purchase.
class AreaPurchaseButton : public Component {
    NW_COMPONENT(AreaPurchaseButton)
public:
    void Setup(AreaManager& area) {
        preparedFor = &area;
        ++setups;
    }

    const AreaManager* preparedFor = nullptr;
    int setups = 0;
};

}  // namespace nw
