#pragma once

#include "core/base/ConsumableType.h"
#include "platform/Asset.h"
#include "platform/FieldVisitor.h"

namespace nw {

/// The price of unlocking an area and the currency it is paid in.
class AreaInfo : public Asset {
    NW_ASSET(AreaInfo)
public:
    float price = 0.0f;
    ConsumableType priceType = ConsumableType::SilverCoin;

    void VisitFields(FieldVisitor& v) override {
        v("price", price, {.min = 0.0});
        v("priceType", priceType);
    }
};

}  // namespace nw
