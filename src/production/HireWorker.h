#pragma once

#include "platform/Component.h"

namespace nw {

/// The hire point of the harvesting (lumber) workers.
class HireWorker : public Component {
    NW_COMPONENT(HireWorker)
public:
    void SpawnLumber() { ++lumberSpawned; }
    int LumberSpawned() const { return lumberSpawned; }

private:
    int lumberSpawned = 0;
};

}  // namespace nw
