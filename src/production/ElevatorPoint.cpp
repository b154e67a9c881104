/*
 * Completes boarding when a rider reaches its seat: it is reported to the car, set idle, turned
 * half round and eased onto the point.
 */
#include "ElevatorPoint.h"

#include "ElevatorFacility.h"
#include "Point.h"
#include "Worker.h"
#include "platform/Engine.h"
#include "platform/Tweens.h"

namespace nw {

void ElevatorPoint::VisitFields(FieldVisitor& v) {
    Waypoints::VisitFields(v);
    v("elevatorFacility", elevatorFacility);
}

bool ElevatorPoint::OnArrivedAtPoint(int index, Worker& worker) {
    // Must precede the change to Idle, because WorkerGotInside reads the current state to ignore
    // riders walking home.
    if (ElevatorFacility* car = elevatorFacility.Get()) car->WorkerGotInside(worker);
    worker.ChangeState(Worker::WorkerState::Idle, true);
    Transform& body = worker.GetTransform();
    body.SetRotation(body.Rotation() * Quaternion(glm::radians(Vector3(0.0f, 180.0f, 0.0f))));
    if (const Point* point = PointAt(index)) {
        GetEngine().System<Tweens>().DOMove(body, point->GetTransform().Position(), 0.2f);
    }
    return false;
}

}  // namespace nw
