#pragma once

#include <vector>

#include "Point.h"
#include "platform/Math.h"

namespace nw {

/// A fixed path of points, in walking order. Its last point is never marked as occupied.
class Waypoints : public Component {
    NW_COMPONENT(Waypoints)
public:
    std::vector<Ref<Point>> points;
    std::vector<Color> gizmoColors;

    /// Position of the first Delivery point, or 0.
    virtual int GetResourcePoint() const;
    /// `worker` reached point `index`; false tells it to stop there.
    virtual bool OnArrivedAtPoint(int index, Worker& worker);
    virtual void OnExitAtPoint(int index, Worker& worker);

    int Count() const { return static_cast<int>(points.size()); }
    Point* PointAt(int index) const;

    void VisitFields(FieldVisitor& v) override;
};

}  // namespace nw
