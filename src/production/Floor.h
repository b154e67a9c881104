#pragma once

#include <string>
#include <vector>

#include "core/base/GameArea.h"
#include "platform/Component.h"
#include "platform/FieldVisitor.h"
#include "platform/Ref.h"

namespace nw {

class Collider;
class Facility;
class GameObject;
class Graphic;
class Worker;

/// Which of the two stacked floors a floor is.
enum class FloorType { Surface = 0, Underground = 1 };

template <>
struct EnumNames<FloorType> {
    static constexpr std::array<std::string_view, 2> names{"Surface", "Underground"};
};

/// One of the floors stacked on the same ground: only the current one is drawn and takes taps. What
/// lies below the floor's object belongs to it, down to another floor's object, which keeps its own.
class Floor : public Component {
    NW_COMPONENT(Floor)
public:
    FloorType floorType = FloorType::Surface;
    /// What the camera draws while this floor is current.
    int floorLayerMask = ~0;
    /// The areas with something on this floor.
    std::vector<Ref<GameArea>> areaManagers;

    /// Whether the area of that index has something on this floor.
    bool HasArea(int areaIndex) const;

    /// "Floor0" for 0, "Floor1" for 1, "Default" for any other.
    static std::string GetLayerName(int floorIndex);

    void Awake() override;
    void Activate() { Toggle(true); }
    void Deactivate() { Toggle(false); }
    /// Numbers the floor; its workers and facilities learn it and its objects take its render layer.
    void SetIndex(int ind);
    int Index() const { return index; }
    bool IsActive() const { return active; }

    void VisitFields(FieldVisitor& v) override;

private:
    void Toggle(bool enable);
    void AssignWorkers();
    void AssignFacilities();
    /// The objects of this floor, inactive ones included, without those of a floor nested below.
    std::vector<GameObject*> Objects() const;

    std::vector<Ref<Collider>> floorColliders;
    std::vector<Ref<Graphic>> floorGraphics;
    std::vector<Ref<Worker>> floorWorkers;
    std::vector<Ref<Facility>> floorFacilities;
    int index = 0;
    bool active = true;
};

}  // namespace nw
