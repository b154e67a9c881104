/*
 * Answers queries over the objects a scene owns, skipping destroyed ones still in its list. The
 * returned pointers are borrowed; the list keeps ownership.
 */
#include "Scene.h"

#include "GameObject.h"

namespace nw {

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& object : objects_) {
        if (!object->IsDestroyed() && object->GetTransform().Parent() == nullptr)
            roots.push_back(object.get());
    }
    return roots;
}

std::vector<GameObject*> Scene::AllObjects() const {
    std::vector<GameObject*> all;
    all.reserve(objects_.size());
    for (const auto& object : objects_) {
        if (!object->IsDestroyed()) all.push_back(object.get());
    }
    return all;
}

// For "A/B" each root named A is tried in turn, so a second A is searched when the first has no B.
GameObject* Scene::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (GameObject* root : RootObjects()) {
        if (root->name != rootName) continue;
        if (slash == std::string_view::npos) return root;
        if (Transform* t = root->GetTransform().Find(path.substr(slash + 1))) return &t->GetGameObject();
    }
    return nullptr;
}

}  // namespace nw
