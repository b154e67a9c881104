/*
 * Turns built objects back into the JSON form that SceneLoader reads. PlainSceneFileText loads a
 * file into a new scene and passes its roots to PlainSceneText, which wraps the output of
 * PlainObjects with the scene's name and build index. Each object is written depth first with its
 * components and children, and destroyed objects are left out at every level.
 */
#include "SceneWriter.h"

#include <nlohmann/json.hpp>

#include "DataFile.h"
#include "Engine.h"
#include "FieldVisitor.h"
#include "GameObject.h"
#include "JsonLayout.h"
#include "JsonRecord.h"
#include "ReferenceResolution.h"
#include "Scene.h"
#include "SceneLoader.h"

namespace nw {

namespace {

using Json = nlohmann::ordered_json;

// Calls itself for each child, so one call writes a whole subtree. The ordered JSON type keeps
// keys in insertion order: moving an assignment here changes the text of every scene written.
Json PlainObject(GameObject& object, const JsonWriteOptions& options) {
    Json json = Json::object();
    json["name"] = object.name;
    json["active"] = object.ActiveSelf();
    json["tag"] = object.tag;
    json["layer"] = object.layer;
    const Transform& transform = object.GetTransform();
    // Local copies, because a field visitor takes variables it may also write to.
    Vector3 position = transform.LocalPosition();
    Vector3 rotation = transform.LocalEulerAngles();
    Vector3 scale = transform.LocalScale();
    json["transform"] = WriteFields(
        [&](FieldVisitor& v) {
            v("position", position);
            v("rotation", rotation);
            v("scale", scale);
        },
        options);
    Json components = Json::array();
    for (Component* component : object.GetComponents<Component>()) {
        Json entry = Json::object();
        entry["type"] = std::string(component->TypeName());
        entry["enabled"] = component->IsEnabled();
        // The component's own VisitFields decides what is written; a field it does not visit is
        // missing from the output.
        entry["fields"] = WriteFields([component](FieldVisitor& v) { component->VisitFields(v); }, options);
        components.push_back(std::move(entry));
    }
    json["components"] = std::move(components);
    Json children = Json::array();
    for (Transform* child : transform.Children()) {
        // Skipping a destroyed child also drops everything below it.
        if (!child->GetGameObject().IsDestroyed())
            children.push_back(PlainObject(child->GetGameObject(), options));
    }
    json["children"] = std::move(children);
    return json;
}

}  // namespace

Json SceneWriter::PlainObjects(const std::vector<GameObject*>& roots) {
    const JsonWriteOptions options = DataFileWriteOptions();
    Json objects = Json::array();
    for (GameObject* root : roots) {
        if (!root->IsDestroyed()) objects.push_back(PlainObject(*root, options));
    }
    return objects;
}

std::string SceneWriter::PlainSceneText(const std::string& name, int buildIndex,
                                        const std::vector<GameObject*>& roots) {
    Json scene = Json::object();
    scene["name"] = name;
    scene["buildIndex"] = buildIndex;
    scene["objects"] = PlainObjects(roots);
    return DataFileText(scene);
}

bool SceneWriter::PlainSceneFileText(Engine& engine, const std::filesystem::path& file, std::string& text,
                                     std::string& error) {
    Json json;
    if (!ReadJsonDataFile(file, json, error)) return false;
    // Defaults for a file that lacks these keys: "levels/Menu.json" is named "Menu" and gets build
    // index -1. A key of the wrong type keeps its default too, so a build index written as 2.0
    // still gives -1.
    std::string name = file.stem().string();
    int buildIndex = -1;
    if (json.is_object()) {
        if (auto found = json.find("name"); found != json.end() && found->is_string()) name = *found;
        if (auto found = json.find("buildIndex"); found != json.end() && found->is_number_integer())
            buildIndex = found->get<int>();
    }
    Scene& scene = engine.CreateScene(name, buildIndex);
    std::vector<GameObject*> built;
    if (!SceneLoader::LoadInto(engine, scene, file, built, error)) return false;
    // Starts from the scene's roots, since PlainObject descends to the children by itself.
    text = PlainSceneText(name, buildIndex, scene.RootObjects());
    return true;
}

}  // namespace nw
