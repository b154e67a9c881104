#pragma once

#include "platform/Component.h"

namespace nw::test {

/// Counts the taps that reach its object. With `heard` set, each tap also counts there, in a counter
/// the test owns that can still be read once the probe is gone.
class TapProbe : public Component {
    NW_COMPONENT(TapProbe)
public:
    int downs = 0;
    int taps = 0;
    int* heard = nullptr;
    void OnTapDown() override { ++downs; }
    void OnTap() override {
        ++taps;
        if (heard != nullptr) ++*heard;
    }
};

}  // namespace nw::test
