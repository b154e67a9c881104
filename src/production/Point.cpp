/*
 * Keeps a single reference to the last worker that arrived, so a later arrival replaces an earlier
 * one.
 */
#include "Point.h"

#include "Worker.h"

namespace nw {

void Point::Arrive(Worker& worker) {
    workerArrived = Ref<Worker>(&worker);
}

bool Point::AlreadyArrived(const Worker& worker) const {
    return workerArrived.Get() == &worker;
}

void Point::VisitFields(FieldVisitor& v) {
    v("pointType", pointType);
    v("posType", posType);
    v("pointRot", pointRot);
}

}  // namespace nw
