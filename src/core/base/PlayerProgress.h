#pragma once

#include <functional>
#include <string>

#include "core/base/PlayerDataSO.h"
#include "platform/Event.h"

namespace nw {

class Component;

/// The player's progress as the interface shows it: experience, the next reward, the block stock
/// and the income. GameManager is the one kind.
class PlayerProgress {
public:
    /// The running game's progress; null when its scene has none.
    static PlayerProgress* Current();
    /// Subscribes `owner`, for its life, to every experience gain (GameManager::OnXPGained).
    static Subscription SubscribeXPGained(const Component& owner, std::function<void()> handler);

    /// 0..1 towards the next level; 0 past the last level or with no experience.
    virtual float GetNextLevelCompletionRatio() const = 0;
    /// "current/required", or "-/-" past the last level.
    virtual std::string GetCurrentXPAsString() const = 0;
    /// What the next level pays; no amounts past the last level.
    virtual Reward GetNextlevelReward() const = 0;
    virtual int Player_Level() const = 0;
    virtual int Block_Amount() const = 0;
    virtual bool IsBlocksAtMaxCapacity() const = 0;
    /// SilverCoin earned over the last minute of game time, refreshed once a second.
    virtual double IncomePerMinute() const = 0;
    /// Adds experience, levelling the player up as often as it allows.
    virtual void GainPlayerXP(int amount) = 0;

protected:
    ~PlayerProgress() = default;
};

}  // namespace nw
