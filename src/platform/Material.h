#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Asset.h"
#include "platform/Math.h"

namespace nw {

/// A named colour of a material.
struct MaterialColor {
    std::string name;
    Color value{1.0f, 1.0f, 1.0f, 1.0f};
    void VisitFields(FieldVisitor& v) {
        v("name", name);
        v("value", value);
    }
};

/// A named four-component vector of a material.
struct MaterialVector {
    std::string name;
    Vector4 value{0.0f};
    void VisitFields(FieldVisitor& v) {
        v("name", name);
        v("value", value);
    }
};

/// A named number of a material.
struct MaterialFloat {
    std::string name;
    float value = 0.0f;
    void VisitFields(FieldVisitor& v) {
        v("name", name);
        v("value", value);
    }
};

/// A named texture slot: the art's texture name and its placement.
struct MaterialTexture {
    std::string name;
    std::string texture;
    Vector2 offset{0.0f};
    Vector2 scale{1.0f};
    void VisitFields(FieldVisitor& v) {
        v("name", name);
        v("texture", texture);
        v("offset", offset);
        v("scale", scale);
    }
};

/// Surface settings the front end draws with: a shader name and named colour, vector, float and texture
/// properties. Designer materials are assets (assets/config, type "Material"); renderers share them and
/// copy one on first write through their GetMaterial.
class Material : public Asset {
    NW_ASSET(Material)
public:
    static constexpr std::string_view kBaseColor = "_BaseColor";

    /// A material with a white "_BaseColor".
    Material();

    /// A new material with the same shader and properties, named "<name> (Instance)".
    std::shared_ptr<Material> Clone() const;

    /// True when a property of any kind has that name.
    bool HasProperty(std::string_view name) const;

    /// Setters create the property when the material lacks it. Getters of a missing property return
    /// zero (transparent black for colours) and log once per material and name.
    void SetColor(std::string_view name, Color value);
    Color GetColor(std::string_view name) const;
    /// The "_BaseColor" property.
    void SetColor(Color value) { SetColor(kBaseColor, value); }
    Color GetColor() const { return GetColor(kBaseColor); }

    void SetVector(std::string_view name, Vector4 value);
    Vector4 GetVector(std::string_view name) const;

    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;

    void SetTextureOffset(std::string_view name, Vector2 offset);
    Vector2 GetTextureOffset(std::string_view name) const;
    void SetTextureScale(std::string_view name, Vector2 scale);
    Vector2 GetTextureScale(std::string_view name) const;

    const std::vector<MaterialColor>& Colors() const { return colors_; }
    const std::vector<MaterialVector>& Vectors() const { return vectors_; }
    const std::vector<MaterialFloat>& Floats() const { return floats_; }
    const std::vector<MaterialTexture>& Textures() const { return textures_; }

    void VisitFields(FieldVisitor& v) override;
    /// Drops unnamed and repeated properties, with a log line for each.
    void OnLoaded() override;

    /// The front end's shader choice ("Lit", "Unlit", "Dissolve", ...).
    std::string shader = "Lit";

private:
    MaterialTexture* FindTexture(std::string_view name);
    const MaterialTexture* FindTexture(std::string_view name) const;
    MaterialTexture& TextureSlot(std::string_view name);
    void WarnMissing(std::string_view kind, std::string_view name) const;

    std::vector<MaterialColor> colors_;
    std::vector<MaterialVector> vectors_;
    std::vector<MaterialFloat> floats_;
    std::vector<MaterialTexture> textures_;
    // Reads of a missing property repeat every frame; one line per name is enough.
    mutable std::set<std::string, std::less<>> warnedMissing_;
};

}  // namespace nw
