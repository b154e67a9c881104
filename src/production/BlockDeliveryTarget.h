#pragma once

#include "platform/Component.h"

namespace nw {

/// Where a builder worker hands its blocks: the builder area, which counts them into the area whose
/// pyramid it raises. Builders sit below the areas, so they reach it only through this.
class BlockDeliveryTarget : public Component {
public:
    /// One delivery of one builder worker.
    virtual void BuilderDelivered() = 0;
};

}  // namespace nw
