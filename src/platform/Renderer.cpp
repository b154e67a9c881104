/*
 * Keeps a renderer's material slots, its place in the engine's list of drawables and the bounds of
 * primitive meshes. Slots start out shared; GetMaterialPointer swaps in a clone the first time a
 * slot is asked for, and records it in copies_ so that later calls return the same one. The
 * overloads without a slot number forward to slot 0. Enabling adds the renderer to the
 * DrawableList and disabling removes it, both through drawableSlot_.
 */
#include "Renderer.h"

#include <algorithm>

#include <fmt/format.h>
#include <glm/common.hpp>
#include <glm/mat4x4.hpp>

#include "Debug.h"
#include "DrawableList.h"
#include "Engine.h"
#include "GameObject.h"

namespace nw {

int Renderer::RenderLayer() const {
    return GetGameObject().layer;
}

std::shared_ptr<Material> Renderer::SharedMaterial() const {
    return SharedMaterial(0);
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    SetSharedMaterial(0, std::move(material));
}

Material& Renderer::GetMaterial() {
    // The dereference relies on slot 0 being created when there are no slots and given a default
    // material when it is null.
    return *GetMaterialPointer(0);
}

std::shared_ptr<Material> Renderer::GetMaterialPointer() {
    return GetMaterialPointer(0);
}

std::shared_ptr<Material> Renderer::SharedMaterial(int slot) const {
    if (slot < 0 || slot >= MaterialCount()) return nullptr;
    return materials_[static_cast<std::size_t>(slot)];
}

void Renderer::SetSharedMaterial(int slot, std::shared_ptr<Material> material) {
    // Slots 0 to 64 are accepted; the cap keeps a stray number from growing the vector without
    // limit.
    if (slot < 0 || slot > 64) {
        Debug::LogWarning(fmt::format("{}: material slot {} is out of range", TypeName(), slot));
        return;
    }
    const auto index = static_cast<std::size_t>(slot);
    // Setting slot 3 on an empty renderer creates slots 0 to 2 as well, holding null.
    if (materials_.size() <= index) materials_.resize(index + 1);
    materials_[index] = std::move(material);
}

std::shared_ptr<Material> Renderer::GetMaterialPointer(int slot) {
    if (slot < 0) return nullptr;
    const auto index = static_cast<std::size_t>(slot);
    // Only slot 0 is created on demand; other slots must already exist, otherwise the result is
    // null.
    if (slot == 0 && materials_.empty()) materials_.resize(1);
    if (index >= materials_.size()) return nullptr;
    if (HasOwnMaterial(slot)) return materials_[index];
    // This reference stays valid because materials_ is not resized between here and the assignment
    // below.
    std::shared_ptr<Material>& current = materials_[index];
    std::shared_ptr<Material> copy;
    if (current) {
        copy = current->Clone();
    } else {
        Debug::LogWarning(fmt::format("{} on '{}' has no material in slot {}; it gets a default one",
                                      TypeName(), GetGameObject().name, slot));
        copy = std::make_shared<Material>();
        copy->name = "Default (Instance)";
    }
    if (copies_.size() <= index) copies_.resize(index + 1);
    // The copy goes into both vectors, since HasOwnMaterial recognises an own copy by the two
    // pointers being equal.
    copies_[index] = copy;
    current = copy;
    return copy;
}

bool Renderer::HasOwnMaterial(int slot) const {
    if (slot < 0) return false;
    const auto index = static_cast<std::size_t>(slot);
    return index < copies_.size() && index < materials_.size() && copies_[index] &&
           copies_[index] == materials_[index];
}

void Renderer::OnEnable() {
    GetEngine().System<DrawableList>().Add(*this, drawableSlot_);
}

void Renderer::OnDisable() {
    // FindSystem may give null, in which case there is no list to leave.
    if (DrawableList* list = GetEngine().FindSystem<DrawableList>()) list->Remove(*this, drawableSlot_);
}

void Renderer::VisitFields(FieldVisitor& v) {
    v("materials", materials_);
}

void MeshRenderer::VisitFields(FieldVisitor& v) {
    Renderer::VisitFields(v);
    v("mesh", mesh);
    v("meshName", meshName);
}

RenderBounds MeshRenderer::Bounds() const {
    const glm::mat4 toWorld = GetTransform().LocalToWorldMatrix();
    // The plane has no thickness, so its upper and lower corners coincide.
    const float halfHeight = mesh == PrimitiveMesh::Plane ? 0.0f : 0.5f;
    RenderBounds bounds;
    bool first = true;
    // All eight corners are transformed because a turned box can reach its extremes at any of
    // them. The bits of the counter choose the signs: corner 5 (binary 101) is +x, -y, +z.
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec4 local((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? halfHeight : -halfHeight,
                              (corner & 4) ? 0.5f : -0.5f, 1.0f);
        const Vector3 world(toWorld * local);
        // The first corner replaces the default zeros; otherwise the box would always stretch to
        // the world origin.
        bounds.min = first ? world : glm::min(bounds.min, world);
        bounds.max = first ? world : glm::max(bounds.max, world);
        first = false;
    }
    return bounds;
}

}  // namespace nw
