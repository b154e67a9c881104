#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace nw {

class Engine;
class GameObject;
class Scene;
class Transform;

/// Builds scene objects from scene and template files.
namespace SceneLoader {

/// Builds the objects of a scene file into `scene`, dormant (the caller awakens `built`). On failure
/// `error` names the file, the object and the field, and nothing built is kept.
bool LoadInto(Engine& engine, Scene& scene, const std::filesystem::path& file,
              std::vector<GameObject*>& built, std::string& error);

/// Builds a template's objects under `parent` (or as a root of the active scene) and makes them live.
/// Null, with a log line, when the template is missing or broken.
GameObject* Instantiate(Engine& engine, std::string_view templateName, Transform* parent);

}  // namespace SceneLoader
}  // namespace nw
