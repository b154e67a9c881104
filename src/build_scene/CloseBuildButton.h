#pragma once

#include "platform/Component.h"

namespace nw {

/// The build scene's way out: its control and the device's back key ask the loader to close it.
class CloseBuildButton : public Component {
    NW_COMPONENT(CloseBuildButton)
public:
    void CloseBuildScene();

    void FixedUpdate() override;
};

}  // namespace nw
