#pragma once

namespace nw {

enum class HapticType { Success, MediumImpact };

/// The device's vibration. The window front end makes it felt; headless it only counts pulses.
class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void Pulse(HapticType type) { ++(type == HapticType::Success ? successPulses : impactPulses); }

    int successPulses = 0;
    int impactPulses = 0;
};

}  // namespace nw
