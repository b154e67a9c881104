#pragma once

#include <vector>

#include "Facility.h"
#include "platform/GameObject.h"

namespace nw {

/// Shows the stored GoldBar as stacks; its sockets cap the SilverCoin balance.
class MoneyFacility : public Facility {
    NW_COMPONENT(MoneyFacility)
public:
    /// One visual per storable unit; its length is the capacity.
    std::vector<Ref<GameObject>> socketArray;

    int Max_Capacity() const { return static_cast<int>(socketArray.size()); }

    void VisitFields(FieldVisitor& v) override {
        Facility::VisitFields(v);
        v("socketArray", socketArray, {.maxLength = 10000});
    }
};

}  // namespace nw
