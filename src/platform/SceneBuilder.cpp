/*
 * Turns scene JSON into dormant objects in two passes. In the first, BuildEntry unwraps an entry
 * through its nested template instances into a list of layers, and BuildObject creates the object,
 * applies the layers from the innermost out and recurses into the children, handing edits down by
 * path. Component fields are only queued on the way; ReadFields must be called afterwards, when
 * the objects they refer to exist. Scopes remember which file or template instance a piece of JSON
 * came from, which decides its template names, its paths and its messages. Problems are collected,
 * and building goes on past them where it can.
 */
#include "SceneBuilder.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include <nlohmann/json.hpp>

#include "AssetDatabase.h"
#include "Engine.h"
#include "JsonRecord.h"
#include "ReferenceResolution.h"
#include "Scene.h"
#include "TypeRegistry.h"

namespace nw {

namespace {

using Json = nlohmann::ordered_json;

// Templates inside templates multiply; a file that asks for more objects than this is broken.
constexpr std::size_t kMaxObjects = 100'000;

// Filled by one layer after another, so a later layer overrides only what it names: position x 1,
// y 2 from a template and y 5 from its instance give 1, 5, 0.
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

bool Allowed(std::string_view key, std::initializer_list<std::string_view> keys) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// What each kind of entry may hold besides the object's own properties.
bool IsStructuralKey(std::string_view key, bool instance, bool edit) {
    // Whatever is not listed for the kind of entry, such as "components" on an instance or "name"
    // on an edit, ends up as an unknown key in ApplyProperties.
    if (edit) return Allowed(key, {"set", "children", "edit"});
    if (instance) return Allowed(key, {"instance", "name", "set", "children", "edit"});
    return Allowed(key, {"name", "components", "children"});
}

// "Type" or "Type[2]": a component type and which of that type on the object.
bool ParseComponentKey(std::string_view key, std::string_view& type, int& index) {
    index = 0;
    const std::size_t open = key.find('[');
    type = key.substr(0, open);
    if (type.empty()) return false;
    if (open == std::string_view::npos) return true;
    // The size test rejects empty brackets: in "T[]" open is 1 and the size is 3, so 1 + 2 >= 3
    // fails the key.
    if (key.back() != ']' || open + 2 >= key.size()) return false;
    const char* first = key.data() + open + 1;
    const char* last = key.data() + key.size() - 1;
    const auto [end, error] = std::from_chars(first, last, index);
    // The digits must fill the brackets, so "T[2x]" fails. from_chars accepts a minus sign, hence
    // the test for negative values.
    return error == std::errc{} && end == last && index >= 0;
}

// Keeps empty parts, so that the caller can reject them: "A//B" gives "A", "" and "B", and an
// empty path gives one empty name.
std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        // After the last slash the count is npos - start, which substr cuts down to the rest of
        // the string.
        names.push_back(path.substr(start, slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return names;
}

// The chain a, b with last a gives "a -> b -> a", which shows a cycle closing.
std::string Joined(const std::vector<std::string>& chain, const std::string& last) {
    std::string text;
    for (const std::string& name : chain) text += name + " -> ";
    return text + last;
}

}  // namespace

SceneBuilder::SceneBuilder(Engine& engine, Scene& scene, std::string source)
    : engine_(engine), scene_(scene), source_(std::move(source)) {}

SceneBuilder::~SceneBuilder() = default;

std::string SceneBuilder::Errors() const {
    std::string text = source_ + ": scene data is broken:";
    for (const std::string& e : errors_) text += "\n  " + e;
    return text;
}

void SceneBuilder::FailAll(const std::string& where, const std::vector<std::string>& errors) {
    for (const std::string& e : errors) Fail(where + ", field " + e);
}

// The scope keeps a null root, so paths in it are looked up in the whole scene. Queued fields
// point into both JSON arguments, so these must outlive the call to ReadFields.
void SceneBuilder::BuildScene(const Json& objects, const Json* templates) {
    Scope& scene = scopes_.emplace_back();
    scene.templates = templates;
    std::vector<Edit> none;
    for (const Json& entry : objects) BuildEntry(entry, nullptr, scene, none);
}

// The caller scope has no template table, so the name is looked up among the template files alone.
GameObject* SceneBuilder::BuildTemplate(std::string_view name, Transform* parent) {
    // A run-time instance is an instance entry that nothing else edits.
    Scope& caller = scopes_.emplace_back();
    auto entry = std::make_shared<const Json>(Json{{"instance", std::string(name)}});
    // Held like the template bodies, so that pointers into this entry stay good as long as the
    // builder lives.
    heldTemplates_.push_back(entry);
    std::vector<Edit> none;
    return BuildEntry(*entry, parent, caller, none);
}

std::string SceneBuilder::Where(const GameObject& object, const Scope& scope) const {
    std::string where = "object '" + object.Path() + "'";
    if (!scope.label.empty()) where += " in " + scope.label;
    return where;
}

// The file's own templates win over a template file of the same name. On success label and table
// describe the scope the caller opens for the body; on failure the result is null and error says
// why.
const Json* SceneBuilder::FindTemplate(const std::string& name, const Scope& scope, std::string& label,
                                       const Json*& table, std::string& error) {
    if (scope.templates != nullptr) {
        if (auto found = scope.templates->find(name); found != scope.templates->end()) {
            label = "template '" + name + "'";
            table = scope.templates;
            return &*found;
        }
    }
    std::string loadError;
    auto file = engine_.Assets().Template(name, loadError);
    if (!file) {
        error = "unknown template '" + name +
                "': " + (scope.templates != nullptr ? "not among this file's templates, and " : "") +
                loadError;
        return nullptr;
    }
    // Queued fields point into this JSON until ReadFields runs, so the builder shares ownership of
    // it.
    heldTemplates_.push_back(file);
    label = "template file '" + name + "'";
    table = nullptr;  // a template file is one object; it instances other template files only
    return file.get();
}

// Follows "instance" from entry to entry until it reaches a plain object, opening a scope for each
// template on the way. An entry that instances A, whose body instances the plain object B, gives
// the layers B, A, entry after the reversal, so the front layer is the plain object. False means
// that the problem has been reported and no object may be built.
bool SceneBuilder::CollectLayers(const Json& node, Scope& scope, const std::string& shownPath,
                                 std::vector<Layer>& layers, std::vector<Scope*>& created,
                                 std::string& name) {
    const Json* entry = &node;
    Scope* entryScope = &scope;
    while (true) {
        const std::string where =
            "object '" + shownPath + "'" + (entryScope->label.empty() ? "" : " in " + entryScope->label);
        if (!entry->is_object()) {
            Fail(where + ": an object entry is not a JSON object");
            return false;
        }
        const auto instance = entry->find("instance");
        const auto ownName = entry->find("name");
        if (ownName != entry->end() && !ownName->is_string()) {
            Fail(where + ": \"name\" must be a string");
            return false;
        }
        if (instance == entry->end()) {
            layers.push_back({entry, entryScope, LayerKind::Object});
            // A size of 1 means the entry itself is a plain object and must bring its name. A
            // template body may lack one, because the instance has settled the name by then.
            if (layers.size() == 1) {
                if (ownName == entry->end()) {
                    Fail(where + ": an object has no \"name\"");
                    return false;
                }
                name = ownName->get<std::string>();
            }
            break;
        }
        if (!instance->is_string()) {
            Fail(where + ": \"instance\" must be a template's name");
            return false;
        }
        layers.push_back({entry, entryScope, LayerKind::Instance});
        const std::string& templateName = instance->get_ref<const std::string&>();
        std::string label;
        const Json* table = nullptr;
        std::string error;
        const Json* body = FindTemplate(templateName, *entryScope, label, table, error);
        if (body == nullptr) {
            Fail(where + ": " + error);
            return false;
        }
        // Children are built in the scope of the layer that wrote them and so inherit its chain; a
        // template that instances itself further down is caught too. Using one template twice side
        // by side is no cycle, as each scope has its own copy of the chain.
        if (std::find(entryScope->chain.begin(), entryScope->chain.end(), label) != entryScope->chain.end()) {
            Fail(where + ": templates instance each other in a cycle: " + Joined(entryScope->chain, label));
            return false;
        }
        // A template's root is named by its own "name", or else after the template.
        std::string rootName = templateName;
        if (body->is_object()) {
            if (auto bodyName = body->find("name"); bodyName != body->end() && bodyName->is_string())
                rootName = bodyName->get<std::string>();
        }
        // Only the outermost entry names the object: its own "name" first, else the root name of
        // the template it instances.
        if (layers.size() == 1) name = ownName != entry->end() ? ownName->get<std::string>() : rootName;
        Scope& inner = scopes_.emplace_back();
        inner.label = label;
        inner.templates = table;
        // Kept apart from the object's name, so that renaming an instance does not break the paths
        // written inside the template.
        inner.rootName = rootName;
        inner.chain = entryScope->chain;
        inner.chain.push_back(label);
        created.push_back(&inner);
        entry = body;
        entryScope = &inner;
    }
    // Innermost first: what a template says comes before what its instance says.
    std::reverse(layers.begin(), layers.end());
    return true;
}

// Makes the object for one entry, with everything below it. Null means that it was not built, and
// its children were not either.
GameObject* SceneBuilder::BuildEntry(const Json& node, Transform* parent, Scope& scope,
                                     std::vector<Edit>& parentEdits) {
    // Serves messages only: the object does not exist yet, so its path is pieced together from the
    // raw entry.
    std::string shown = node.is_object() && node.contains("name") && node["name"].is_string()
                            ? node["name"].get<std::string>()
                        : node.is_object() && node.contains("instance") && node["instance"].is_string()
                            ? node["instance"].get<std::string>()
                            : std::string("?");
    if (parent != nullptr) shown = parent->GetGameObject().Path() + "/" + shown;
    std::vector<Layer> layers;
    std::vector<Scope*> created;
    std::string name;
    if (!CollectLayers(node, scope, shown, layers, created, name)) return nullptr;

    // The edits above that name this object, in the order they were collected; the first of
    // same-named siblings takes them, as a path finds the first.
    std::vector<Edit> edits;
    for (Edit& edit : parentEdits) {
        // An edit "Arm/Hand" waits with matched 0, is taken by the child Arm with matched 1 and by
        // Hand with matched 2. That equals the number of names, so it applies there.
        if (edit.used || edit.names[edit.matched] != name) continue;
        edit.used = true;
        // A copy goes down, while the original stays with the parent, marked used, for its check
        // of leftover edits.
        Edit next = edit;
        ++next.matched;
        next.used = false;
        edits.push_back(std::move(next));
    }
    return BuildObject(name, layers, created, parent, std::move(edits));
}

// The order of steps matters: edits are sorted first because they may add layers, components are
// attached before "set" looks for them, and children come once childEdits is complete.
GameObject* SceneBuilder::BuildObject(const std::string& name, std::vector<Layer>& layers,
                                      const std::vector<Scope*>& created, Transform* parent,
                                      std::vector<Edit> edits) {
    // Refusing an object also stops the expansion below it. The flag keeps the message to one,
    // however many objects are refused.
    if (built_.size() >= kMaxObjects) {
        if (!tooMany_)
            Fail("more than " + std::to_string(kMaxObjects) + " objects: templates multiply too far");
        tooMany_ = true;
        return nullptr;
    }
    GameObject& object = engine_.CreateDormant(scene_, name, parent);
    built_.push_back(&object);
    // Templates unwrapped for the same entry share this object as their root. Until this is set,
    // Lookup would treat their scopes as the scene.
    for (Scope* scope : created) scope->root = &object;

    // Edits that end here are further layers; those that go on wait for the children. Edits written
    // on this object's own entries come before those from above, which wrap it.
    std::vector<Edit> childEdits;
    const auto collectEdits = [this, &object, &childEdits](const Layer& layer) {
        // An "edit" on a plain entry is not collected; ApplyProperties reports it as an unknown
        // key.
        if (layer.kind == LayerKind::Object) return;
        const auto found = layer.json->find("edit");
        if (found == layer.json->end()) return;
        if (!found->is_object()) {
            Fail(Where(object, *layer.scope) + ": \"edit\" must map paths to edits");
            return;
        }
        for (const auto& [path, edit] : found->items()) {
            std::vector<std::string> names = SplitPath(path);
            if (std::any_of(names.begin(), names.end(), [](const std::string& n) { return n.empty(); })) {
                Fail(Where(object, *layer.scope) + ": edit '" + path + "' does not name an object below");
                continue;
            }
            if (!edit.is_object()) {
                Fail(Where(object, *layer.scope) + ": edit '" + path + "' is not a JSON object");
                continue;
            }
            // The edit keeps the scope it was written in, not that of the object it reaches, so
            // its template names and paths mean the same at any depth.
            childEdits.push_back({std::move(names), 0, path, &edit, layer.scope});
        }
    };
    for (const Layer& layer : layers) collectEdits(layer);
    for (Edit& edit : edits) {
        if (edit.matched == edit.names.size()) {
            // Goes behind the object's own layers and so overrides them. An "edit" nested in it
            // has paths that start at this object.
            layers.push_back({edit.json, edit.scope, LayerKind::Edit});
            collectEdits(layers.back());
        } else {
            childEdits.push_back(std::move(edit));
        }
    }

    ApplyProperties(object, layers);
    // The front layer is the plain object at the core, the one kind of layer that may list
    // components.
    const Layer& own = layers.front();
    if (auto components = own.json->find("components"); components != own.json->end()) {
        if (!components->is_array()) {
            Fail(Where(object, *own.scope) + ": \"components\" must be an array");
        } else {
            for (const Json& entry : *components) BuildComponent(object, entry, *own.scope);
        }
    }
    // These are queued behind the components' own fields and read later. If a template writes 1,
    // its instance 2 and an edit 3, they are read in that order and 3 stays.
    for (const Layer& layer : layers) ApplySet(object, layer);
    // A template's children come before those added by its instance or by edits. They share
    // childEdits, so an edit can also reach a child that an outer layer added.
    for (const Layer& layer : layers) {
        const auto children = layer.json->find("children");
        if (children == layer.json->end()) continue;
        if (!children->is_array()) {
            Fail(Where(object, *layer.scope) + ": \"children\" must be an array");
            continue;
        }
        for (const Json& child : *children)
            BuildEntry(child, &object.GetTransform(), *layer.scope, childEdits);
    }
    // Waits until the children of all layers are built. If Arm exists but has no Hand, the edit
    // "Arm/Hand" is reported at Arm, with Hand as the missing name.
    for (const Edit& edit : childEdits) {
        if (edit.used) continue;
        Fail(Where(object, *edit.scope) + ": edit '" + edit.path + "' names no object '" +
             edit.names[edit.matched] + "' here");
    }
    return &object;
}

// Merges the layers first and writes to the object once. An empty optional means that no layer
// gave the property, so the object keeps the value it was created with.
void SceneBuilder::ApplyProperties(GameObject& object, const std::vector<Layer>& layers) {
    std::optional<bool> active;
    std::optional<std::string> tag;
    std::optional<int> layerIndex;
    TransformData transform;
    bool moved = false;
    JsonReadOptions options;
    options.strict = true;
    options.source = source_;
    for (const Layer& layer : layers) {
        const std::string where = Where(object, *layer.scope);
        for (const auto& [key, value] : layer.json->items()) {
            // Type and range belong to the conditions: "layer": 32 or "tag": 5 matches no branch
            // up to the last, which reports the key as malformed.
            if (key == "active" && value.is_boolean()) {
                active = value.get<bool>();
            } else if (key == "tag" && value.is_string()) {
                tag = value.get<std::string>();
            } else if (key == "layer" && value.is_number_integer() && value.get<long long>() >= 0 &&
                       value.get<long long>() < 32) {
                layerIndex = value.get<int>();
            } else if (key == "transform") {
                // Each entry sets only the parts it names, down to single axes.
                moved = true;
                const JsonReadResult result = FromJson(value, transform, options);
                if (!result.ok) FailAll(where + ", transform", result.errors);
            } else if (!IsStructuralKey(key, layer.kind == LayerKind::Instance,
                                        layer.kind == LayerKind::Edit)) {
                Fail(where + ": unknown or malformed key '" + key + "'");
            }
        }
    }
    if (active) object.SetActive(*active);
    if (tag) object.tag = *tag;
    if (layerIndex) object.layer = *layerIndex;
    if (!moved) return;
    object.GetTransform().SetLocalPosition(transform.position);
    object.GetTransform().SetLocalEulerAngles(transform.rotation);
    object.GetTransform().SetLocalScale(transform.scale);
}

// Finds the component each key names and queues the fields for it; nothing is read here.
void SceneBuilder::ApplySet(GameObject& object, const Layer& layer) {
    if (layer.kind == LayerKind::Object) return;
    const auto set = layer.json->find("set");
    if (set == layer.json->end()) return;
    const std::string where = Where(object, *layer.scope);
    if (!set->is_object()) {
        Fail(where + ": \"set\" must map component types to fields");
        return;
    }
    for (const auto& [key, fields] : set->items()) {
        std::string_view type;
        int index = 0;
        if (!ParseComponentKey(key, type, index)) {
            Fail(where + ": \"set\" key '" + key + "' is not a component type, or a type and [index]");
            continue;
        }
        Component* target = nullptr;
        int seen = 0;
        for (Component* component : object.GetComponents<Component>()) {
            // The count goes up only on a matching type, since && stops before it otherwise.
            // "T[1]" passes over the first T and takes the second, whatever other components lie
            // between.
            if (component->TypeName() == type && seen++ == index) {
                target = component;
                break;
            }
        }
        if (target == nullptr) {
            Fail(where + ": \"set\" names a component " + key + " that the object does not have");
            continue;
        }
        if (!fields.is_object()) {
            Fail(where + ", component " + key + ": the fields to set are not a JSON object");
            continue;
        }
        pending_.push_back({target, &fields, layer.scope, where + ", component " + key});
    }
}

// Creates and attaches one component. An entry without a usable type is skipped, while an unknown
// key is reported and the component is still built.
void SceneBuilder::BuildComponent(GameObject& object, const Json& entry, Scope& scope) {
    const std::string where = Where(object, scope);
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
    // Only queued, because the fields may refer to objects that come later in the file.
    if (const auto fields = entry.find("fields"); fields != entry.end())
        pending_.push_back({&attached, &*fields, &scope, componentWhere});
}

// In a template whose root is named "Enemy", "Enemy" gives the instance's root and "Enemy/Gun" the
// Gun below it, while "Gun" alone gives null.
GameObject* SceneBuilder::Lookup(const Scope& scope, std::string_view path) const {
    if (scope.root == nullptr) return scene_.Find(path);
    // Paths inside a template start at its own root.
    const std::size_t slash = path.find('/');
    if (path.substr(0, slash) != scope.rootName) return nullptr;
    if (slash == std::string_view::npos) return scope.root;
    Transform* found = scope.root->GetTransform().Find(path.substr(slash + 1));
    return found != nullptr ? &found->GetGameObject() : nullptr;
}

// Works through the queue in order, which is what lets later layers override earlier ones. The
// queue is not emptied, so a second call would read everything again.
void SceneBuilder::ReadFields() {
    JsonReadOptions options;
    options.strict = true;
    options.source = source_;
    for (const PendingFields& pending : pending_) {
        const Scope& scope = *pending.scope;
        // Set anew for each entry, since the same path can lead to different objects in different
        // scopes.
        options.resolveReference = [this, &scope](const Json& value, ReferenceField& field,
                                                  std::string& error) {
            return ResolveReferenceValue(
                value, field, error, engine_.Assets(),
                [this, &scope](std::string_view path) { return Lookup(scope, path); });
        };
        // The nw:: is needed: inside the class, plain ReadFields names the member function, which
        // hides the free one.
        const JsonReadResult result = nw::ReadFields(
            *pending.fields, [&pending](FieldVisitor& v) { pending.component->VisitFields(v); }, options);
        if (!result.ok) FailAll(pending.where, result.errors);
    }
}

}  // namespace nw
