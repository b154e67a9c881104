#pragma once

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "production/Line.h"
#include "production/Point.h"
#include "production/Waypoints.h"

namespace nw::test {

/// Builds objects dormant in the engine's active scene, then wakes them together as a scene load does.
class DormantScene {
public:
    explicit DormantScene(Engine& engine) : engine_(engine) {}

    GameObject& Dormant(const std::string& name, GameObject* parent = nullptr, bool active = true) {
        GameObject& object = engine_.CreateDormant(engine_.ActiveScene(), name,
                                                   parent != nullptr ? &parent->GetTransform() : nullptr);
        object.SetActive(active);
        built_.push_back(&object);
        return object;
    }

    /// A path (or a line) with one point per position.
    Waypoints& Path(const std::string& name, const std::vector<Vector3>& positions, bool asLine = false) {
        GameObject& object = Dormant(name);
        Waypoints& path = asLine ? object.AddComponent<Line>() : object.AddComponent<Waypoints>();
        for (Vector3 position : positions) {
            GameObject& pointObject = Dormant(name + "Point", &object);
            pointObject.GetTransform().SetPosition(position);
            path.points.emplace_back(&pointObject.AddComponent<Point>());
        }
        return path;
    }

    /// Runs the on-creation steps of everything built since the last call.
    void Awaken() {
        engine_.Awaken(built_);
        built_.clear();
    }

private:
    Engine& engine_;
    std::vector<GameObject*> built_;
};

}  // namespace nw::test
