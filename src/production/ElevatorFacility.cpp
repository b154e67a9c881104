#include "ElevatorFacility.h"

#include <algorithm>

#include "Worker.h"

namespace nw {

void ElevatorFacility::WorkerGotInside(Worker& worker) {
    const bool inside = std::any_of(workersInside.begin(), workersInside.end(),
                                    [&worker](const Ref<Worker>& w) { return w.Get() == &worker; });
    if (!inside) workersInside.emplace_back(&worker);
}

}  // namespace nw
