#pragma once

#include "platform/Component.h"

namespace nw {

/// An area as the layers below the areas see it: what a facility asks of the area it stands in.
/// Area is the one kind. It answers from its manager; without one it answers as a locked first area
/// (no boost, index 0, not unlocked, not focused).
class GameArea : public Component {
public:
    /// The current tap boost multiplier; 1 = none.
    virtual float tapBoost() const = 0;
    /// The area's place in the game manager's list.
    virtual int Index() const = 0;
    virtual bool IsUnlocked() const = 0;
    /// The area is the one the player focused.
    virtual bool IsFocused() const = 0;
    /// A tap on the area or one of its facilities: raises the tap boost.
    virtual void Tapping() = 0;
    /// Checks whether every facility of the area is fully unlocked.
    virtual void CheckAreaCompletion() = 0;
    /// False while no area manager answers for it, so the answers above are the fallbacks.
    virtual bool HasManager() const { return true; }
};

}  // namespace nw
