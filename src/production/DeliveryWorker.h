#pragma once

#include "Worker.h"

namespace nw {

/// A worker that carries its spot's result in front of it and walks to the next facility without
/// keeping a place in its line: the line counts it when it joins.
class DeliveryWorker : public Worker {
    NW_COMPONENT(DeliveryWorker)
public:
    void OnStartWalkingToFacility(bool resetIndex) override;
    void Carry(std::shared_ptr<Resource> resource) override;
};

}  // namespace nw
