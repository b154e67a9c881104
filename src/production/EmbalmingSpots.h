#pragma once

#include "OneCycle_WorkSpot.h"

namespace nw {

/// The wrapping table: the body it receives lies wrapped on the table.
class WrapSpot : public WorkSpot {
    NW_COMPONENT(WrapSpot)
public:
    void Receive(std::shared_ptr<Resource> resource) override;
    using WorkSpot::Receive;
};

/// The organs table; it holds what it receives as any spot does.
class OrgansSpot : public WorkSpot {
    NW_COMPONENT(OrgansSpot)
public:
    void Receive(std::shared_ptr<Resource> resource) override;
    using WorkSpot::Receive;
};

/// The salting bed; it holds what it receives as any spot does.
class SaltSpot : public WorkSpot {
    NW_COMPONENT(SaltSpot)
public:
    void Receive(std::shared_ptr<Resource> resource) override;
    using WorkSpot::Receive;
};

/// The sarcophagus bench: its worker is given the next facility's spot as it sets off, and walks
/// straight there instead of queueing.
class EndCycleSpot : public OneCycle_WorkSpot {
    NW_COMPONENT(EndCycleSpot)
public:
    void OnDeliverSpotAvailable() override;
};

}  // namespace nw
