#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace nw {

class AreaManager;

/// The world-space icon that offers a locked area for purchase.
class BuyAreaButton : public Component {
    NW_COMPONENT(BuyAreaButton)
public:
    void Setup(AreaManager& area);

    Ref<const AreaManager> preparedFor;
    int setups = 0;
};

}  // namespace nw
