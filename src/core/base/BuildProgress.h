#pragma once

namespace nw {

/// What the build scene asks of the game around it when a building is finished; the composition
/// answers. Each call does nothing when the running scene lacks the manager behind it.
class BuildProgress {
public:
    /// Counts one more finished building in the saved game, with its analytics events.
    static void OnGridCompleted();
    /// Lets the main scene's build region show every building finished so far.
    static void UpdateRegionVisuals();
};

}  // namespace nw
