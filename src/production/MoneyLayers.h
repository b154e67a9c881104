#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/FieldVisitor.h"
#include "platform/Ref.h"

namespace nw {

class GameObject;

/// One stack of money visuals of a treasury: shows its share of an amount and passes the rest on.
class MoneyLayers : public Component {
    NW_COMPONENT(MoneyLayers)
public:
    std::vector<Ref<GameObject>> moneyModels;

    /// Shows `amount` out of `capacity` and returns what is left for the next stack (0..amount).
    float UpdateMoneyVisual(float amount, int capacity);
    float CurrentCapacityPercentage() const { return currentCapacityPercentage; }

    void VisitFields(FieldVisitor& v) override { v("moneyModels", moneyModels, {.maxLength = 1000}); }

private:
    float currentCapacityPercentage = 0.0f;
};

}  // namespace nw
