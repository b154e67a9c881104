#pragma once

#include "Facility.h"

namespace nw {

/// A facility that stores units of a resource.
class StorageFacility : public Facility {
    NW_COMPONENT(StorageFacility)
public:
    void AddResources(int amount) { currentAmount += amount; }
    int Current_Amount() const { return currentAmount; }

private:
    int currentAmount = 0;
};

}  // namespace nw
