#pragma once

#include "ConsumableType.h"
#include "platform/FieldVisitor.h"

namespace nw {

/// One balance, or one reward amount, with its currency. Changes raise the currency events.
struct Consumable {
    // 64-bit: balances reach billions, where a float would stop counting small credits.
    double value = 0.0;
    ConsumableType type = ConsumableType::SilverCoin;

    /// Adds the amount as it is (zero and negative included); a non-finite amount is refused.
    void Increment(double amount);
    /// Takes the amount only when the balance covers it; otherwise nothing happens.
    void Consume(double amount);
    bool HasEnough(double amount) const { return amount <= value; }

    void VisitFields(FieldVisitor& v) {
        v("value", value);
        v("type", type);
    }
};

}  // namespace nw
