#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/EnumNames.h"
#include "platform/Material.h"
#include "platform/Math.h"

namespace nw {

/// The shapes the front end draws without art. Each fits the unit cube centred on its object (cone and
/// pyramid point up +y, on a round or square base); the plane is the unit square in the object's XZ
/// plane, facing +y.
enum class PrimitiveMesh { Box, Cylinder, Cone, Sphere, Capsule, Plane, Pyramid };

template <>
struct EnumNames<PrimitiveMesh> {
    static constexpr std::array<std::string_view, 7> names{"Box",     "Cylinder", "Cone",   "Sphere",
                                                           "Capsule", "Plane",    "Pyramid"};
};

/// A world-space axis-aligned box.
struct RenderBounds {
    Vector3 min{0.0f};
    Vector3 max{0.0f};

    Vector3 Center() const { return (min + max) * 0.5f; }
    Vector3 Size() const { return max - min; }
    bool Contains(Vector3 point) const {
        return point.x >= min.x && point.y >= min.y && point.z >= min.z && point.x <= max.x &&
               point.y <= max.y && point.z <= max.z;
    }
};

/// Something the front end draws with materials. Drawn while enabled and active, on the render layer of
/// its object. Material slots hold shared materials until GetMaterial copies one for this renderer.
class Renderer : public Component {
public:
    /// The render layer: the object's layer.
    int RenderLayer() const;
    /// True when the front end should draw it.
    bool IsVisible() const { return IsActiveAndEnabled(); }

    /// The material in slot 0 as drawn (shared, or this renderer's copy once made); null when none.
    /// Writes through it reach every renderer that shares it.
    std::shared_ptr<Material> SharedMaterial() const;
    /// Puts `material` into slot 0 as a shared material.
    void SetSharedMaterial(std::shared_ptr<Material> material);
    /// This renderer's own copy of slot 0, made on the first call, so shared assets never change.
    Material& GetMaterial();
    std::shared_ptr<Material> GetMaterialPointer();

    int MaterialCount() const { return static_cast<int>(materials_.size()); }
    std::shared_ptr<Material> SharedMaterial(int slot) const;
    void SetSharedMaterial(int slot, std::shared_ptr<Material> material);
    /// This renderer's own copy of `slot` (made on first use); null for a slot out of range.
    std::shared_ptr<Material> GetMaterialPointer(int slot);
    /// True once slot `slot` holds this renderer's own copy.
    bool HasOwnMaterial(int slot = 0) const;

    void VisitFields(FieldVisitor& v) override;
    // Subclasses that enable or disable must call these: they keep the front end's list of drawables.
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class DrawableList;
    int drawableSlot_ = -1;
    std::vector<std::shared_ptr<Material>> materials_;
    // A slot is this renderer's own while it still holds the copy made for it, so any replacement of
    // the slot (a scene read, SetSharedMaterial) makes it shared again.
    std::vector<std::shared_ptr<Material>> copies_;
};

/// A renderer of a primitive shape or, when `meshName` is set, of a mesh of the art.
class MeshRenderer : public Renderer {
    NW_COMPONENT(MeshRenderer)
public:
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    /// The art's mesh; empty draws `mesh`.
    std::string meshName;

    /// World-space bounds of the drawn primitive under the object's transform.
    RenderBounds Bounds() const;

    void VisitFields(FieldVisitor& v) override;
};

/// A mesh renderer deformed by an animation rig; the front end poses it from the object's Animator.
class SkinnedMeshRenderer : public MeshRenderer {
    NW_COMPONENT(SkinnedMeshRenderer)
};

}  // namespace nw
