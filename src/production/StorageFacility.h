#pragma once

#include <cmath>

#include "Facility.h"
#include "core/base/Rounding.h"

namespace nw {

/// A facility that stores units of a resource.
class StorageFacility : public Facility {
    NW_COMPONENT(StorageFacility)
public:
    /// Adds |value| units (the whole part; a huge or NaN value saturates instead of overflowing).
    virtual void AddToStorage(float value) {
        currentAmount = SaturateToInt32(static_cast<double>(currentAmount) + std::trunc(std::fabs(value)));
    }
    virtual void RemoveFromStorage(float value) {
        currentAmount = SaturateToInt32(static_cast<double>(currentAmount) - std::trunc(value));
    }
    int Current_Amount() const { return currentAmount; }

private:
    int currentAmount = 0;
};

}  // namespace nw
