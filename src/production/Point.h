/*
 * Describes one stop on a path through three enum settings and remembers one worker at it. Arrive
 * stores that worker, AlreadyArrived compares by address, and Exit empties the place again.
 */
#pragma once

#include <array>
#include <string_view>

#include "platform/Component.h"
#include "platform/EnumNames.h"
#include "platform/FieldVisitor.h"
#include "platform/Ref.h"

namespace nw {

class Worker;

/// One place on a path; its position is its object's position.
class Point : public Component {
    NW_COMPONENT(Point)
public:
    enum class PointType { None = 0, Delivery = 1, GetResource = 2 };
    enum class PositionType { Fixed = 0, AreaRange = 1, Linear = 2 };
    enum class Rotation { None = 0, Fixed = 1 };

    PointType pointType = PointType::None;
    PositionType posType = PositionType::Fixed;
    Rotation pointRot = Rotation::None;

    void Arrive(Worker& worker);
    void Exit() { workerArrived.Reset(); }
    bool AlreadyArrived(const Worker& worker) const;

    void VisitFields(FieldVisitor& v) override;

protected:
    Ref<Worker> workerArrived;
};

// The names stand in enumerator order, so index 1, "Delivery", matches the value 1. A new
// enumerator needs its name at the same index and a larger array size, here and in the two tables
// below.
template <>
struct EnumNames<Point::PointType> {
    static constexpr std::array<std::string_view, 3> names{"None", "Delivery", "GetResource"};
};
template <>
struct EnumNames<Point::PositionType> {
    static constexpr std::array<std::string_view, 3> names{"Fixed", "AreaRange", "Linear"};
};
template <>
struct EnumNames<Point::Rotation> {
    static constexpr std::array<std::string_view, 2> names{"None", "Fixed"};
};

}  // namespace nw
