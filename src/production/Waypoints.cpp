/*
 * Holds an ordered path that a walker follows by index, reporting each arrival and exit so the
 * points can be marked. With 4 points, indices 0 to 2 are marked; a path of one point or none
 * marks nothing.
 */
#include "Waypoints.h"

#include "Worker.h"

namespace nw {

Point* Waypoints::PointAt(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return points[static_cast<std::size_t>(index)].Get();
}

int Waypoints::GetResourcePoint() const {
    for (int i = 0; i < Count(); ++i) {
        const Point* point = PointAt(i);
        if (point != nullptr && point->pointType == Point::PointType::Delivery) return i;
    }
    // A path without a Delivery point gives the same answer as one that starts with it.
    return 0;
}

bool Waypoints::OnArrivedAtPoint(int index, Worker& worker) {
    // The last point is never marked.
    if (index >= 0 && index <= Count() - 2) {
        if (Point* point = PointAt(index); point != nullptr && !point->AlreadyArrived(worker))
            point->Arrive(worker);
    }
    // The walker goes on from every point here; an override can hold it by returning false.
    return true;
}

void Waypoints::OnExitAtPoint(int index, Worker& /*worker*/) {
    if (index >= 0 && index <= Count() - 2) {
        if (Point* point = PointAt(index)) point->Exit();
    }
}

void Waypoints::VisitFields(FieldVisitor& v) {
    v("points", points, {.maxLength = 1000});
    v("gizmoColors", gizmoColors, {.maxLength = 1000});
}

}  // namespace nw
