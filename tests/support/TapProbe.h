#pragma once

#include "platform/Component.h"

namespace nw::test {

/// Counts the taps that reach its object.
class TapProbe : public Component {
    NW_COMPONENT(TapProbe)
public:
    int downs = 0;
    int taps = 0;
    void OnTapDown() override { ++downs; }
    void OnTap() override { ++taps; }
};

}  // namespace nw::test
