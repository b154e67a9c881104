#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace nw {

class Component;
class Engine;
class GameObject;
class Scene;
class Transform;

/// Builds the objects of one load (a scene file, or a template instantiated at run time) dormant, with
/// the file's own templates and those under assets/templates, then reads every component's fields once
/// all objects exist. Problems are collected, each naming the object and, for what a template wrote,
/// the template.
class SceneBuilder {
public:
    /// `source` names the load in messages: a scene file's path, or "template Name".
    SceneBuilder(Engine& engine, Scene& scene, std::string source);
    ~SceneBuilder();
    SceneBuilder(const SceneBuilder&) = delete;
    SceneBuilder& operator=(const SceneBuilder&) = delete;

    /// Builds a scene file's "objects" as roots; `templates` is the file's "templates" object, if any.
    void BuildScene(const nlohmann::ordered_json& objects, const nlohmann::ordered_json* templates);
    /// Builds an instance of a template file under `parent` (or as a root); null when it cannot.
    GameObject* BuildTemplate(std::string_view name, Transform* parent);
    /// Reads the fields of every component built; references resolve among the objects built.
    void ReadFields();

    bool Ok() const { return errors_.empty(); }
    /// The source followed by one line per problem.
    std::string Errors() const;
    /// Every object built, in the order they were made (parents before children, siblings in order).
    std::vector<GameObject*>& Built() { return built_; }

private:
    /// Where a piece of the text was written: the scene itself, or one instance of a template.
    struct Scope {
        std::string label;                                  // empty for the scene, else "template 'Name'"
        const nlohmann::ordered_json* templates = nullptr;  // the file's own templates
        std::string rootName;            // a template's paths start with its root's name...
        GameObject* root = nullptr;      // ...and at the object its instance built; null: the scene
        std::vector<std::string> chain;  // the templates being expanded here, outermost first
    };
    enum class LayerKind { Object, Instance, Edit };
    /// One JSON object that says something about an object: its own entry, the instances wrapped
    /// around it, and the edits of objects above it, applied in that order.
    struct Layer {
        const nlohmann::ordered_json* json;
        Scope* scope;
        LayerKind kind;
    };
    /// An "edit" entry on its way down to the object it names.
    struct Edit {
        std::vector<std::string> names;  // the path from the object it was written on
        std::size_t matched = 0;         // how many of the names the objects built so far matched
        std::string path;                // as written, for messages
        const nlohmann::ordered_json* json;
        Scope* scope;
        bool used = false;  // a child of the object it waits at took it
    };
    struct PendingFields {
        Component* component;
        const nlohmann::ordered_json* fields;
        Scope* scope;
        std::string where;
    };

    GameObject* BuildEntry(const nlohmann::ordered_json& node, Transform* parent, Scope& scope,
                           std::vector<Edit>& parentEdits);
    bool CollectLayers(const nlohmann::ordered_json& node, Scope& scope, const std::string& shownPath,
                       std::vector<Layer>& layers, std::vector<Scope*>& created, std::string& name);
    GameObject* BuildObject(const std::string& name, std::vector<Layer>& layers,
                            const std::vector<Scope*>& created, Transform* parent, std::vector<Edit> edits);
    void ApplyProperties(GameObject& object, const std::vector<Layer>& layers);
    void ApplySet(GameObject& object, const Layer& layer);
    void BuildComponent(GameObject& object, const nlohmann::ordered_json& entry, Scope& scope);
    const nlohmann::ordered_json* FindTemplate(const std::string& name, const Scope& scope,
                                               std::string& label, const nlohmann::ordered_json*& table,
                                               std::string& error);
    GameObject* Lookup(const Scope& scope, std::string_view path) const;
    std::string Where(const GameObject& object, const Scope& scope) const;

    void Fail(std::string message) { errors_.push_back(std::move(message)); }
    void FailAll(const std::string& where, const std::vector<std::string>& errors);

    Engine& engine_;
    Scene& scene_;
    std::string source_;
    std::deque<Scope> scopes_;  // stable: layers, edits and pending fields point into it
    std::vector<std::shared_ptr<const nlohmann::ordered_json>> heldTemplates_;
    std::vector<GameObject*> built_;
    std::vector<PendingFields> pending_;
    std::vector<std::string> errors_;
    bool tooMany_ = false;
};

}  // namespace nw
