#pragma once

#include "Worker.h"

namespace nw {

class StorageFacility;

/// A carrier of a storage: it takes one unit out of its storage at the pick-up point on its way and
/// carries it to the next facility, keeping no place in that line.
class StorageWorker : public Worker {
    NW_COMPONENT(StorageWorker)
public:
    void OnStartWalkingToFacility(bool resetIndex) override;
    void OnGetResourcePoint() override;

protected:
    StorageFacility* Storage();

private:
    Ref<StorageFacility> storageFacility;
};

}  // namespace nw
