/*
 * Builds game objects from scene files and named templates through a SceneBuilder: objects first,
 * then their fields, which are read only if the building raised no error. LoadInto checks the
 * file's outline, fills a given scene and leaves awakening to its caller, while Instantiate
 * awakens what it built and returns the root.
 */
#include "SceneLoader.h"

#include <nlohmann/json.hpp>

#include "DataFile.h"
#include "Debug.h"
#include "Engine.h"
#include "SceneBuilder.h"

namespace nw {

bool SceneLoader::LoadInto(Engine& engine, Scene& scene, const std::filesystem::path& file,
                           std::vector<GameObject*>& built, std::string& error) {
    nlohmann::ordered_json json;
    if (!ReadJsonDataFile(file, json, error)) return false;
    const auto objects = json.is_object() ? json.find("objects") : json.end();
    if (objects == json.end() || !objects->is_array()) {
        error = file.string() + ": expected an object with an \"objects\" array";
        return false;
    }
    // A misspelt key such as "template" fails the load here instead of being silently ignored.
    for (const auto& [key, value] : json.items()) {
        if (key != "name" && key != "buildIndex" && key != "objects" && key != "templates") {
            error = file.string() + ": unknown key '" + key + "'";
            return false;
        }
    }
    const auto templates = json.find("templates");
    if (templates != json.end() && !templates->is_object()) {
        error = file.string() + ": \"templates\" must map names to objects";
        return false;
    }
    SceneBuilder builder(engine, scene, file.string());
    builder.BuildScene(*objects, templates != json.end() ? &*templates : nullptr);
    if (builder.Ok()) builder.ReadFields();
    if (!builder.Ok()) {
        error = builder.Errors();
        return false;
    }
    // Reached only on success, so after a failure `built` still holds what the caller passed in.
    built = std::move(builder.Built());
    return true;
}

GameObject* SceneLoader::Instantiate(Engine& engine, std::string_view templateName, Transform* parent) {
    Scene& scene = parent != nullptr ? parent->GetGameObject().GetScene() : engine.ActiveScene();
    SceneBuilder builder(engine, scene, "template " + std::string(templateName));
    GameObject* root = builder.BuildTemplate(templateName, parent);
    if (root != nullptr && builder.Ok()) builder.ReadFields();
    if (!builder.Ok()) {
        Debug::LogError(builder.Errors());
        // The root can exist although its fields failed to read; it must not stay in the scene
        // half set up.
        if (root != nullptr) engine.Destroy(*root);
        return nullptr;
    }
    // Comes after ReadFields, so the components wake with their fields filled in.
    engine.Awaken(builder.Built());
    return root;
}

}  // namespace nw
