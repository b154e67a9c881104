/*
 * Holds the small member functions of three facility kinds: two hand their extra reference to the
 * field visitor after the base fields, and the elevator keeps a list of the workers inside it.
 */
#include <algorithm>

#include "ElevatorFacility.h"
#include "ResourceDeliveryFacility.h"
#include "ResourceFueledFacility.h"
#include "Worker.h"

namespace nw {

void ResourceFueledFacility::VisitFields(FieldVisitor& v) {
    Facility::VisitFields(v);
    v("deliverStorage", deliverStorage);
}

void ResourceDeliveryFacility::VisitFields(FieldVisitor& v) {
    Facility::VisitFields(v);
    v("elevatorFacility", elevatorFacility);
}

void ElevatorFacility::WorkerGotInside(Worker& worker) {
    // Workers are compared by address, so one reported twice is listed once.
    const bool inside = std::any_of(workersInside.begin(), workersInside.end(),
                                    [&worker](const Ref<Worker>& w) { return w.Get() == &worker; });
    if (!inside) workersInside.emplace_back(&worker);
}

}  // namespace nw
