/*
 * Changes a balance, then announces it: the value is updated before the events are raised, so a
 * listener reads the new balance, and the general event precedes the one carrying type and amount.
 */
#include "Consumable.h"

#include <cmath>

#include "ConsumableManager.h"
#include "platform/Debug.h"

namespace nw {

void Consumable::Increment(double amount) {
    if (!std::isfinite(amount)) {
        Debug::LogWarning("Ignored a non-finite currency increment.");
        return;
    }
    value += amount;
    ConsumableManager::OnValueChanged.Raise();
    ConsumableManager::OnIncrement.Raise(type, amount);
}

void Consumable::Consume(double amount) {
    // Written so that a NaN amount is refused.
    if (!(amount <= value)) return;
    value -= amount;
    ConsumableManager::OnValueChanged.Raise();
    ConsumableManager::OnConsume.Raise(type, amount);
}

}  // namespace nw
