#include "SceneLoader.h"

#include <nlohmann/json.hpp>

#include "AssetDatabase.h"
#include "DataFile.h"
#include "Debug.h"
#include "Engine.h"
#include "JsonRecord.h"
#include "ReferenceResolution.h"
#include "TypeRegistry.h"

namespace nw {

namespace {

struct TransformData {
    Vector3 position{0.0f};
    Vector3 rotation{0.0f};  // Euler angles in degrees
    Vector3 scale{1.0f};

    void VisitFields(FieldVisitor& v) {
        v("position", position);
        v("rotation", rotation);
        v("scale", scale);
    }
};

struct PendingFields {
    Component* component;
    const nlohmann::ordered_json* fields;
    std::string where;
};

/// Builds one load's objects, then reads their fields once every object exists.
class Builder {
public:
    Builder(Engine& engine, Scene& scene, std::string source)
        : engine_(engine), scene_(scene), source_(std::move(source)) {}

    GameObject* BuildObject(const nlohmann::ordered_json& json, Transform* parent) {
        if (!json.is_object()) {
            Fail("an object entry is not a JSON object");
            return nullptr;
        }
        const auto name = json.find("name");
        if (name == json.end() || !name->is_string()) {
            Fail("an object has no \"name\"");
            return nullptr;
        }
        GameObject& object = engine_.CreateDormant(scene_, name->get<std::string>(), parent);
        built_.push_back(&object);
        const std::string where = "object '" + object.Path() + "'";
        for (const auto& [key, value] : json.items()) {
            if (key == "name" || key == "children" || key == "components") continue;
            if (key == "active" && value.is_boolean()) {
                object.SetActive(value.get<bool>());
            } else if (key == "tag" && value.is_string()) {
                object.tag = value.get<std::string>();
            } else if (key == "layer" && value.is_number_integer() && value.get<long long>() >= 0 &&
                       value.get<long long>() < 32) {
                object.layer = value.get<int>();
            } else if (key == "transform") {
                TransformData data;
                JsonReadOptions options;
                options.strict = true;
                options.source = source_;
                const JsonReadResult result = FromJson(value, data, options);
                if (!result.ok) FailAll(where + ", transform", result.errors);
                object.GetTransform().SetLocalPosition(data.position);
                object.GetTransform().SetLocalEulerAngles(data.rotation);
                object.GetTransform().SetLocalScale(data.scale);
            } else {
                Fail(where + ": unknown or malformed key '" + key + "'");
            }
        }
        if (auto components = json.find("components"); components != json.end()) {
            if (!components->is_array())
                Fail(where + ": \"components\" must be an array");
            else
                for (const auto& entry : *components) BuildComponent(object, entry, where);
        }
        if (auto children = json.find("children"); children != json.end()) {
            if (!children->is_array())
                Fail(where + ": \"children\" must be an array");
            else
                for (const auto& child : *children) BuildObject(child, &object.GetTransform());
        }
        return &object;
    }

    /// Reads every component's fields; references resolve through `findObject`.
    void ReadFields(const ObjectLookup& findObject) {
        JsonReadOptions options;
        options.strict = true;
        options.source = source_;
        options.resolveReference = [this, &findObject](const nlohmann::ordered_json& value,
                                                       ReferenceField& field, std::string& error) {
            return ResolveReferenceValue(value, field, error, engine_.Assets(), findObject);
        };
        for (const PendingFields& pending : pending_) {
            const JsonReadResult result = nw::ReadFields(
                *pending.fields, [&pending](FieldVisitor& v) { pending.component->VisitFields(v); }, options);
            if (!result.ok) FailAll(pending.where, result.errors);
        }
    }

    bool Ok() const { return errors_.empty(); }
    std::string Errors() const {
        std::string text = source_ + ": scene data is broken:";
        for (const std::string& e : errors_) text += "\n  " + e;
        return text;
    }
    std::vector<GameObject*>& Built() { return built_; }

private:
    void BuildComponent(GameObject& object, const nlohmann::ordered_json& entry, const std::string& where) {
        const auto type = entry.is_object() ? entry.find("type") : entry.end();
        if (!entry.is_object() || type == entry.end() || !type->is_string()) {
            Fail(where + ": a component entry has no \"type\"");
            return;
        }
        const std::string& typeName = type->get_ref<const std::string&>();
        std::shared_ptr<Component> component = engine_.Types().CreateComponent(typeName);
        if (!component) {
            Fail(where + ": unknown component type '" + typeName + "'");
            return;
        }
        const std::string componentWhere = where + ", component " + typeName;
        for (const auto& [key, value] : entry.items()) {
            if (key == "type" || key == "fields") continue;
            if (key == "enabled" && value.is_boolean()) {
                component->SetEnabled(value.get<bool>());
            } else {
                Fail(componentWhere + ": unknown or malformed key '" + key + "'");
            }
        }
        Component& attached = object.AttachComponent(std::move(component));
        static const nlohmann::ordered_json empty = nlohmann::ordered_json::object();
        const auto fields = entry.find("fields");
        pending_.push_back({&attached, fields != entry.end() ? &*fields : &empty, componentWhere});
    }

    void Fail(std::string message) { errors_.push_back(std::move(message)); }
    void FailAll(const std::string& where, const std::vector<std::string>& errors) {
        for (const std::string& e : errors) Fail(where + ", field " + e);
    }

    Engine& engine_;
    Scene& scene_;
    std::string source_;
    std::vector<GameObject*> built_;
    std::vector<PendingFields> pending_;
    std::vector<std::string> errors_;
};

}  // namespace

bool SceneLoader::LoadInto(Engine& engine, Scene& scene, const std::filesystem::path& file,
                           std::vector<GameObject*>& built, std::string& error) {
    nlohmann::ordered_json json;
    if (!ReadJsonDataFile(file, json, error)) return false;
    const auto objects = json.is_object() ? json.find("objects") : json.end();
    if (objects == json.end() || !objects->is_array()) {
        error = file.string() + ": expected an object with an \"objects\" array";
        return false;
    }
    for (const auto& [key, value] : json.items()) {
        if (key != "name" && key != "buildIndex" && key != "objects") {
            error = file.string() + ": unknown key '" + key + "'";
            return false;
        }
    }
    Builder builder(engine, scene, file.string());
    for (const auto& object : *objects) builder.BuildObject(object, nullptr);
    if (builder.Ok()) builder.ReadFields([&scene](std::string_view path) { return scene.Find(path); });
    if (!builder.Ok()) {
        error = builder.Errors();
        return false;
    }
    built = std::move(builder.Built());
    return true;
}

GameObject* SceneLoader::Instantiate(Engine& engine, std::string_view templateName, Transform* parent) {
    std::string error;
    auto json = engine.Assets().Template(templateName, error);
    if (!json) {
        Debug::LogError(error);
        return nullptr;
    }
    Scene& scene = parent != nullptr ? parent->GetGameObject().GetScene() : engine.ActiveScene();
    Builder builder(engine, scene, "template " + std::string(templateName));
    GameObject* root = builder.BuildObject(*json, parent);
    if (root != nullptr && builder.Ok()) {
        // Paths inside a template start at its own root.
        builder.ReadFields([root](std::string_view path) -> GameObject* {
            const std::size_t slash = path.find('/');
            if (path.substr(0, slash) != root->name) return nullptr;
            if (slash == std::string_view::npos) return root;
            Transform* t = root->GetTransform().Find(path.substr(slash + 1));
            return t != nullptr ? &t->GetGameObject() : nullptr;
        });
    }
    if (!builder.Ok()) {
        Debug::LogError(builder.Errors());
        if (root != nullptr) engine.Destroy(*root);
        return nullptr;
    }
    engine.Awaken(builder.Built());
    return root;
}

}  // namespace nw
