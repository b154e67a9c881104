#pragma once

namespace nw {

/// The perk multipliers of money.
struct GlobalValues {
    static inline float currentMultiplier = 1.0f;
    static inline float tapBoostPyramid1 = 1.0f;
    static inline float tapBoostPyramid2 = 1.0f;
    static inline float tapBoostPyramid3 = 1.0f;

    /// 1 + the gains perk's percentage / 100.
    static float GainsBonusMultiplier();
    /// 1 + the ascension perk's percentage / 100.
    static float AscencionBonusMultiplier();
};

}  // namespace nw
