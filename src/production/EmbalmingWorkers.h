#pragma once

#include "Worker.h"

namespace nw {

/// Carries the wrapped body on its back; it keeps the carrying pose in line.
class MummyWorker : public Worker {
    NW_COMPONENT(MummyWorker)
public:
    void OnStartWalkingToLine(bool resetIndex) override;
    void OnStartIdleInLine(bool resetIndex) override;
    void Carry(std::shared_ptr<Resource> resource) override;
};

/// Carries the body from the organs table in front of it.
class OrgansWorker : public Worker {
    NW_COMPONENT(OrgansWorker)
public:
    void Carry(std::shared_ptr<Resource> resource) override;
};

/// Carries the salted body in front of it.
class SaltWorker : public Worker {
    NW_COMPONENT(SaltWorker)
public:
    void Carry(std::shared_ptr<Resource> resource) override;
};

/// Carries the sarcophagus straight to the spot its bench chose, delivers once on its path and
/// turns home at the path's end without queueing.
class EndCycleWorker : public Worker {
    NW_COMPONENT(EndCycleWorker)
public:
    bool Delivered() const { return delivered; }

    void OnStartWalkingToFacility(bool resetIndex) override;
    void OnFinishWalkingToFacility() override;
    void Carry(std::shared_ptr<Resource> resource) override;
    void OnDeliveryPoint() override;

private:
    bool delivered = false;
};

}  // namespace nw
