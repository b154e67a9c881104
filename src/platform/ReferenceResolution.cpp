/*
 * Converts between reference fields and the JSON values that name their targets.
 * ResolveReferenceValue checks the shape of the value, finds the target through the object lookup
 * or the asset database, and hands it to the field; ReferenceValue goes the other way. Both use
 * dynamic_cast to learn which kind of reference the field is. On failure the reader returns false
 * with the reason in the error string.
 */
#include "ReferenceResolution.h"

#include <nlohmann/json.hpp>

#include "Asset.h"
#include "AssetDatabase.h"
#include "FieldVisitor.h"
#include "GameObject.h"
#include "Ref.h"
#include "TemplateRef.h"

namespace nw {

bool ResolveReferenceValue(const nlohmann::ordered_json& value, ReferenceField& field, std::string& error,
                           AssetDatabase& assets, const ObjectLookup& findObject) {
    // Null and the empty string both count as a deliberate "no target", so they clear the field
    // and succeed.
    if (value.is_null() || (value.is_string() && value.get_ref<const std::string&>().empty())) {
        field.Clear();
        return true;
    }
    // Two keys are let through here only for "ref" with "index"; the other forms are held to one
    // key further down.
    if (!value.is_object() || value.size() > 2) {
        error = "expected null, {\"ref\": path}, {\"asset\": name} or {\"template\": name}";
        return false;
    }
    if (auto ref = value.find("ref"); ref != value.end()) {
        auto* objectField = dynamic_cast<ObjectReference*>(&field);
        if (objectField == nullptr) {
            error = "this field does not take an object reference";
            return false;
        }
        // An empty std::function would throw when called, so this test has to come before the
        // lookup.
        if (!findObject) {
            error = "configuration assets cannot reference scene objects";
            return false;
        }
        int index = 0;
        // With at most two keys in the value, finding "index" beside "ref" proves that nothing
        // else is there. Without it, a second key must be an unknown one.
        if (auto i = value.find("index"); i != value.end()) {
            // The range is checked as long long before narrowing to int, so 3000000000 is refused
            // instead of wrapping.
            if (!i->is_number_integer() || i->get<long long>() < 0 || i->get<long long>() > 1000) {
                error = "\"index\" must be a small non-negative integer";
                return false;
            }
            index = i->get<int>();
        } else if (value.size() != 1) {
            error = "unexpected key beside \"ref\"";
            return false;
        }
        if (!ref->is_string()) {
            error = "\"ref\" must be an object path";
            return false;
        }
        const std::string& path = ref->get_ref<const std::string&>();
        GameObject* target = findObject(path);
        if (target == nullptr) {
            error = "no object at path '" + path + "'";
            return false;
        }
        // Assign can still fail, for instance when the object has fewer components of the field's
        // type than the index asks for.
        return objectField->Assign(*target, index, error);
    }
    // Also catches the empty object, which has passed the earlier size check.
    if (value.size() != 1) {
        error = "expected a single key";
        return false;
    }
    if (auto asset = value.find("asset"); asset != value.end()) {
        auto* assetField = dynamic_cast<AssetReference*>(&field);
        if (assetField == nullptr || !asset->is_string()) {
            error = assetField == nullptr ? "this field does not take an asset" : "\"asset\" must be a name";
            return false;
        }
        std::string loadError;
        auto loaded = assets.Load(asset->get_ref<const std::string&>(), loadError);
        if (!loaded) {
            error = loadError;
            return false;
        }
        return assetField->Assign(loaded, error);
    }
    if (auto tmpl = value.find("template"); tmpl != value.end()) {
        auto* templateField = dynamic_cast<TemplateReference*>(&field);
        if (templateField == nullptr || !tmpl->is_string()) {
            error = templateField == nullptr ? "this field does not take a template"
                                             : "\"template\" must be a name";
            return false;
        }
        const std::string& name = tmpl->get_ref<const std::string&>();
        std::string loadError;
        // The template is looked up just to report a bad name at load time; the field itself keeps
        // the name, not the template.
        if (!assets.Template(name, loadError)) {
            error = loadError;
            return false;
        }
        templateField->Assign(name);
        return true;
    }
    error = "expected {\"ref\": path}, {\"asset\": name} or {\"template\": name}";
    return false;
}

nlohmann::ordered_json ReferenceValue(ReferenceField& field) {
    using Json = nlohmann::ordered_json;
    if (auto* objectField = dynamic_cast<ObjectReference*>(&field)) {
        int index = 0;
        // Target fills in the index and gives null for an empty field or a destroyed target, which
        // is then written as null.
        const GameObject* target = objectField->Target(index);
        if (target == nullptr) return nullptr;
        Json value = {{"ref", target->Path()}};
        // Index 0 is left out because the reader assumes it. The second component of a type is
        // written as {"ref": "Root/Child", "index": 1}.
        if (index > 0) value["index"] = index;
        return value;
    }
    if (auto* assetField = dynamic_cast<AssetReference*>(&field)) {
        const Asset* target = assetField->Target();
        return target != nullptr ? Json{{"asset", target->name}} : Json(nullptr);
    }
    if (auto* templateField = dynamic_cast<TemplateReference*>(&field)) {
        return templateField->IsEmpty() ? Json(nullptr) : Json{{"template", templateField->Name()}};
    }
    // A field of no known reference kind is written as null.
    return nullptr;
}

JsonWriteOptions DataFileWriteOptions() {
    JsonWriteOptions options;
    options.enumNames = true;
    // The callback captures nothing, so the returned options can outlive this call.
    options.writeReference = [](ReferenceField& field) { return ReferenceValue(field); };
    return options;
}

}  // namespace nw
