#pragma once

#include "StorageWorker.h"

namespace nw {

/// A porter of the landing: it lifts a body off the moored boat at the pick-up point, lays it in
/// its landing at the delivery point and walks home; it never queues anywhere.
class BoatPorter : public StorageWorker {
    NW_COMPONENT(BoatPorter)
public:
    void OnGetResourcePoint() override;
    void OnDeliveryPoint() override;
    void OnFinishWalkingToFacility() override;
};

}  // namespace nw
