#pragma once

namespace nw {

/// Small shared helpers of the game's economy.
class Utilities {
public:
    /// percentageAmount percent of value (15 percent of 200 is 30).
    static float CalculatePercentage(float value, float percentageAmount);
};

}  // namespace nw
