/*
 * Manages everything that belongs to one floor of the stack. Objects walks the hierarchy below the
 * floor, and the other methods build on that walk: Awake caches colliders and graphics, while
 * SetIndex sets the render layer and passes the index to workers and facilities. Toggle then
 * switches the cached colliders and graphics together, leaving the objects themselves active.
 */
#include "Floor.h"

#include <algorithm>

#include "Facility.h"
#include "Worker.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Graphic.h"
#include "platform/Layers.h"

namespace nw {

void Floor::VisitFields(FieldVisitor& v) {
    v("floorType", floorType);
    v("floorLayerMask", floorLayerMask);
    v("areaManagers", areaManagers, {.maxLength = 64});
}

bool Floor::HasArea(int areaIndex) const {
    return std::any_of(areaManagers.begin(), areaManagers.end(),
                       [areaIndex](const Ref<GameArea>& area) { return area && area->Index() == areaIndex; });
}

std::string Floor::GetLayerName(int floorIndex) {
    if (floorIndex == 0) return "Floor0";
    if (floorIndex == 1) return "Floor1";
    return "Default";
}

std::vector<GameObject*> Floor::Objects() const {
    std::vector<GameObject*> found;
    std::vector<GameObject*> stack{&GetGameObject()};
    // Depth-first walk with its own stack. The floor's own object is exempt from the nested-floor
    // test, as it carries a Floor too and the result would otherwise be empty. Skipping a nested
    // floor before its children are pushed leaves out its whole subtree.
    while (!stack.empty()) {
        GameObject* object = stack.back();
        stack.pop_back();
        // A floor kept inside another (the crypt under its area) answers for its own objects.
        if (object != &GetGameObject() && object->GetComponent<Floor>() != nullptr) continue;
        found.push_back(object);
        for (Transform* child : object->GetTransform().Children()) stack.push_back(&child->GetGameObject());
    }
    return found;
}

void Floor::Awake() {
    // Clearing first keeps a repeated run from listing anything twice. Colliders and graphics
    // added after this are not reached by Toggle.
    floorColliders.clear();
    floorGraphics.clear();
    for (GameObject* object : Objects()) {
        for (Collider* collider : object->GetComponents<Collider>()) floorColliders.emplace_back(collider);
        for (Graphic* graphic : object->GetComponents<Graphic>()) floorGraphics.emplace_back(graphic);
    }
}

void Floor::Toggle(bool enable) {
    active = enable;
    for (const Ref<Collider>& collider : floorColliders) {
        if (Collider* c = collider.Get()) c->SetEnabled(enable);
    }
    for (const Ref<Graphic>& graphic : floorGraphics) {
        if (Graphic* g = graphic.Get()) g->SetEnabled(enable);
    }
}

void Floor::SetIndex(int ind) {
    // Set before the two Assign calls, which read it. Index 1 puts the objects on "Floor1", while
    // 2 falls back to "Default".
    index = ind;
    // Everything of the floor is drawn with its layer, so the camera's mask shows one floor at a time.
    const int layer = LayerFromName(GetLayerName(index));
    for (GameObject* object : Objects()) object->layer = layer;
    AssignWorkers();
    AssignFacilities();
}

void Floor::AssignWorkers() {
    floorWorkers.clear();
    const std::string layerName = GetLayerName(index);
    for (GameObject* object : Objects()) {
        for (Worker* worker : object->GetComponents<Worker>()) {
            floorWorkers.emplace_back(worker);
            worker->SetFloor(index, layerName);
        }
    }
}

void Floor::AssignFacilities() {
    floorFacilities.clear();
    for (GameObject* object : Objects()) {
        for (Facility* facility : object->GetComponents<Facility>()) {
            floorFacilities.emplace_back(facility);
            facility->SetFloorLevel(index);
        }
    }
}

}  // namespace nw
