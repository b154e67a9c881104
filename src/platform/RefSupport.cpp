/*
 * Supplies the GameObject lookups that the templates in Ref.h call, since that header only
 * forward-declares GameObject.
 */
#include "GameObject.h"
#include "Ref.h"

namespace nw::detail {

std::weak_ptr<const void> LifeOf(GameObject& object) {
    return object.LifeToken();
}
Transform& TransformOf(GameObject& object) {
    return object.GetTransform();
}
GameObject& GameObjectOf(Transform& transform) {
    return transform.GetGameObject();
}
// The full path is used, so error messages tell apart objects that share a name.
std::string NameOf(GameObject& object) {
    return object.Path();
}

std::vector<Component*> ComponentsOf(GameObject& object) {
    std::vector<Component*> components;
    for (const auto& c : object.Components()) {
        // Destroyed components are skipped, so a reference's index counts live ones only.
        if (!c->IsDestroyed()) components.push_back(c.get());
    }
    return components;
}

}  // namespace nw::detail
