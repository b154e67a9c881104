/*
 * Keeps a material's named properties in one vector per kind and finds them by linear search
 * through shared template helpers. Setters overwrite or append; getters fall back to a fixed value
 * and report the name through WarnMissing. VisitFields hands out the raw vectors, so it can let in
 * unnamed or repeated entries, and OnLoaded removes those again.
 */
#include "Material.h"

#include <fmt/format.h>

#include "Debug.h"

namespace nw {

namespace {

// The returned pointer is good only until the vector next grows or is replaced. When a name is
// repeated, the first entry wins.
template <class Property>
Property* Find(std::vector<Property>& properties, std::string_view name) {
    for (Property& p : properties) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

template <class Property>
const Property* Find(const std::vector<Property>& properties, std::string_view name) {
    for (const Property& p : properties) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

// An entry is appended only after the search fails, so a name stays unique within its list:
// setting "X" to 1 and then to 2 leaves one entry holding 2.
template <class Property, class Value>
void Set(std::vector<Property>& properties, std::string_view name, Value value) {
    if (Property* p = Find(properties, name)) {
        p->value = value;
        return;
    }
    Property created;
    created.name = std::string(name);
    created.value = value;
    properties.push_back(std::move(created));
}

// Rebuilds the list in its original order, checking each name against the entries kept so far.
// Names "A", "", "B", "A" come out as "A", "B" with two warnings.
template <class Property>
void DropBadEntries(std::vector<Property>& properties, std::string_view kind, const std::string& material) {
    std::vector<Property> kept;
    kept.reserve(properties.size());
    for (Property& p : properties) {
        if (p.name.empty()) {
            Debug::LogWarning(
                fmt::format("Material '{}': a {} property has no name; it is ignored", material, kind));
        } else if (Find(kept, p.name) != nullptr) {
            Debug::LogWarning(
                fmt::format("Material '{}': {} property '{}' is listed twice; the first one counts", material,
                            kind, p.name));
        } else {
            kept.push_back(std::move(p));
        }
    }
    properties = std::move(kept);
}

}  // namespace

Material::Material() {
    colors_.push_back({std::string(kBaseColor), Color{1.0f, 1.0f, 1.0f, 1.0f}});
}

// The new material starts with its own white base colour, but assigning the whole vector replaces
// that entry instead of adding a second. The record of warned names is not copied, so the clone
// reports missing properties afresh. Cloning a clone adds the suffix again.
std::shared_ptr<Material> Material::Clone() const {
    auto copy = std::make_shared<Material>();
    copy->name = name + " (Instance)";
    copy->shader = shader;
    copy->colors_ = colors_;
    copy->vectors_ = vectors_;
    copy->floats_ = floats_;
    copy->textures_ = textures_;
    return copy;
}

// Each kind has its own list, so one name may exist as both a colour and a float; a match in any
// list is enough.
bool Material::HasProperty(std::string_view propertyName) const {
    return Find(colors_, propertyName) != nullptr || Find(vectors_, propertyName) != nullptr ||
           Find(floats_, propertyName) != nullptr || FindTexture(propertyName) != nullptr;
}

void Material::SetColor(std::string_view propertyName, Color value) {
    Set(colors_, propertyName, value);
}

Color Material::GetColor(std::string_view propertyName) const {
    if (const MaterialColor* p = Find(colors_, propertyName)) return p->value;
    WarnMissing("colour", propertyName);
    // Alpha is written out as 0 because a default Color has an alpha of 1.
    return Color{0.0f, 0.0f, 0.0f, 0.0f};
}

void Material::SetVector(std::string_view propertyName, Vector4 value) {
    Set(vectors_, propertyName, value);
}

Vector4 Material::GetVector(std::string_view propertyName) const {
    if (const MaterialVector* p = Find(vectors_, propertyName)) return p->value;
    WarnMissing("vector", propertyName);
    return Vector4(0.0f);
}

void Material::SetFloat(std::string_view propertyName, float value) {
    Set(floats_, propertyName, value);
}

float Material::GetFloat(std::string_view propertyName) const {
    if (const MaterialFloat* p = Find(floats_, propertyName)) return p->value;
    WarnMissing("float", propertyName);
    return 0.0f;
}

MaterialTexture* Material::FindTexture(std::string_view propertyName) {
    return Find(textures_, propertyName);
}

const MaterialTexture* Material::FindTexture(std::string_view propertyName) const {
    return Find(textures_, propertyName);
}

// A slot made here has no texture name, a zero offset and a scale of 1, so setting just one
// placement value leaves the other neutral. The reference lasts only until textures_ grows again.
MaterialTexture& Material::TextureSlot(std::string_view propertyName) {
    if (MaterialTexture* t = FindTexture(propertyName)) return *t;
    MaterialTexture created;
    created.name = std::string(propertyName);
    textures_.push_back(std::move(created));
    return textures_.back();
}

void Material::SetTextureOffset(std::string_view propertyName, Vector2 offset) {
    TextureSlot(propertyName).offset = offset;
}

Vector2 Material::GetTextureOffset(std::string_view propertyName) const {
    if (const MaterialTexture* t = FindTexture(propertyName)) return t->offset;
    WarnMissing("texture", propertyName);
    return Vector2(0.0f);
}

void Material::SetTextureScale(std::string_view propertyName, Vector2 scale) {
    TextureSlot(propertyName).scale = scale;
}

Vector2 Material::GetTextureScale(std::string_view propertyName) const {
    if (const MaterialTexture* t = FindTexture(propertyName)) return t->scale;
    WarnMissing("texture", propertyName);
    // The fallback is 1, the same scale a newly made slot has.
    return Vector2(1.0f);
}

// Names are recorded without their kind, so after a warning about a missing float "X", a read of a
// missing colour "X" logs nothing. The set is mutable because the const getters end up here.
void Material::WarnMissing(std::string_view kind, std::string_view propertyName) const {
    if (warnedMissing_.contains(propertyName)) return;
    warnedMissing_.emplace(propertyName);
    Debug::LogWarning(fmt::format("Material '{}' has no {} property '{}'", name, kind, propertyName));
}

void Material::VisitFields(FieldVisitor& v) {
    v("shader", shader);
    v("colors", colors_);
    v("vectors", vectors_);
    v("floats", floats_);
    v("textures", textures_);
}

// This only removes entries. If the loaded colours lack "_BaseColor" it is not put back, and
// GetColor() then returns transparent black with a warning.
void Material::OnLoaded() {
    DropBadEntries(colors_, "colour", name);
    DropBadEntries(vectors_, "vector", name);
    DropBadEntries(floats_, "float", name);
    DropBadEntries(textures_, "texture", name);
}

}  // namespace nw
