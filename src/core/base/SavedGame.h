#pragma once

#include <functional>
#include "core/base/PlayerData.h"

#include "platform/Component.h"
#include "platform/Event.h"

namespace nw {

/// The saved game as the layers below the composition reach it; DataManager is the one kind.
class SavedGame {
public:
    /// The running game's saved game; null when its scene has none.
    static SavedGame* Current();
    /// Subscribes `owner`, for its life, to the end of every load (DataManager::OnLoaded).
    static Subscription SubscribeLoaded(const Component& owner, std::function<void()> handler);
    /// Flips the saved haptics switch (DataManager::ToggleHaptics); it reaches storage with the next save.
    static void ToggleHaptics();

    virtual PlayerData& Player_Data() = 0;
    virtual const PlayerData& Player_Data() const = 0;
    /// Adds finished blocks at the first level; refused while more than 9 are held.
    virtual void AddBaseBlock(int count) = 0;
    virtual void ShowReviewPrompt() = 0;

protected:
    ~SavedGame() = default;
};

}  // namespace nw
