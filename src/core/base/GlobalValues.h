#pragma once

namespace nw {

/// The perk multipliers of money.
struct GlobalValues {
    // Nothing in the game changes these, so they are constants rather than state.
    static constexpr float currentMultiplier = 1.0f;
    static constexpr float tapBoostPyramid1 = 1.0f;
    static constexpr float tapBoostPyramid2 = 1.0f;
    static constexpr float tapBoostPyramid3 = 1.0f;

    /// 1 + the gains perk's percentage / 100.
    static float GainsBonusMultiplier();
    /// 1 + the ascension perk's percentage / 100.
    static float AscencionBonusMultiplier();
};

}  // namespace nw
