#pragma once

#include <memory>
#include <string>
#include <vector>

namespace nw {

class GameObject;

/// A loaded scene: the objects it owns, roots first in the order they were created.
class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    int BuildIndex() const { return buildIndex_; }
    bool IsLoaded() const { return loaded_; }
    /// Root objects that are not destroyed.
    std::vector<GameObject*> RootObjects() const;
    /// Every object (roots and descendants) that is not destroyed.
    std::vector<GameObject*> AllObjects() const;
    /// Finds an object by a "Root/Child" path.
    GameObject* Find(std::string_view path) const;

private:
    friend class Engine;
    friend class GameObject;

    std::string name_;
    int buildIndex_;
    bool loaded_ = true;
    bool unloading_ = false;
    std::vector<std::shared_ptr<GameObject>> objects_;
};

}  // namespace nw
