/*
 * Numbers the tutorial steps and gives each its text; TutorialManager looks for that text in the
 * saved list, so respelling a name makes a step saved under the old one count as not done.
 */
#pragma once

#include <array>
#include <string_view>

#include "platform/EnumNames.h"

namespace nw {

/// The tutorial steps in play order; completed steps are saved by name.
enum class TutorialStepName {
    None = 0,
    Intro = 1,
    WoodCutting = 2,
    WoodPeeling = 3,
    TriangleMaking = 4,
    SpeedUpgrade = 5,
    GainsUpgrade = 6,
    BuildScene = 7,
    BuildIntro = 8,
    DragAndSnap = 9,
    MergeIntro = 10,
    Merge = 11,
    IntroEnd = 12,
    BuildingComplete = 13,
};

template <>
struct EnumNames<TutorialStepName> {
    // Entry i spells the step numbered i, for example names[11] is "Merge"; a new step needs its
    // name at the matching position.
    static constexpr std::array<std::string_view, 14> names{
        "None",         "Intro",        "WoodCutting", "WoodPeeling",     "TriangleMaking",
        "SpeedUpgrade", "GainsUpgrade", "BuildScene",  "BuildIntro",      "DragAndSnap",
        "MergeIntro",   "Merge",        "IntroEnd",    "BuildingComplete"};
};

}  // namespace nw
