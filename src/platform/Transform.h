#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>

#include "Math.h"

namespace nw {

class GameObject;

/// Position, rotation and scale of a scene object, relative to its parent.
class Transform {
public:
    explicit Transform(GameObject& owner) : gameObject_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return *gameObject_; }
    std::weak_ptr<const void> LifeToken() const;
    bool IsDestroyed() const;

    Vector3 LocalPosition() const { return localPosition_; }
    Quaternion LocalRotation() const { return localRotation_; }
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        MarkDirty();
    }
    void SetLocalRotation(Quaternion r) {
        localRotation_ = r;
        MarkDirty();
    }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        MarkDirty();
    }
    void SetLocalEulerAngles(Vector3 degrees);
    Vector3 LocalEulerAngles() const;

    // Root objects take the inline paths: most moving things have no parent.
    Vector3 Position() const { return parent_ == nullptr ? localPosition_ : ParentedPosition(); }
    Quaternion Rotation() const { return parent_ == nullptr ? localRotation_ : ParentedRotation(); }
    Vector3 LossyScale() const;
    void SetPosition(Vector3 worldPosition) {
        if (parent_ == nullptr) {
            SetLocalPosition(worldPosition);
        } else {
            SetParentedPosition(worldPosition);
        }
    }
    void SetRotation(Quaternion worldRotation) {
        if (parent_ == nullptr) {
            SetLocalRotation(worldRotation);
        } else {
            SetParentedRotation(worldRotation);
        }
    }
    Vector3 EulerAngles() const;
    void SetEulerAngles(Vector3 degrees);

    Vector3 Forward() const { return Rotation() * Vector3(0, 0, 1); }
    Vector3 Right() const { return Rotation() * Vector3(1, 0, 0); }
    Vector3 Up() const { return Rotation() * Vector3(0, 1, 0); }
    void Translate(Vector3 worldDelta) { SetPosition(Position() + worldDelta); }
    void LookAt(Vector3 worldTarget, Vector3 worldUp = Vector3(0, 1, 0));

    glm::mat4 LocalToWorldMatrix() const;
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    Transform* Parent() const { return parent_; }
    /// Re-parents; with worldPositionStays the world pose is kept, else the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return children_; }
    int GetSiblingIndex() const;
    /// Finds a descendant by a "Child/Grandchild" path of names.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;
    Transform& Root();
    /// Changes whenever the world pose may have changed (this transform's or an ancestor's), so a
    /// cache of something made from the pose can tell when to make it again.
    std::uint32_t WorldVersion() const { return worldVersion_; }

private:
    friend class GameObject;
    friend class Engine;

    /// The cached world pose of this transform and every descendant is stale.
    void MarkDirty() {
        ++worldVersion_;
        // A clean descendant has a clean ancestor, so marking stops where a stale subtree begins:
        // nothing under it was read since, so nothing cached from it can be newer than its version.
        if (!worldDirty_ || !rotationDirty_) MarkSubtreeDirty();
    }
    void MarkSubtreeDirty();
    Vector3 ParentedPosition() const;
    Quaternion ParentedRotation() const;
    void SetParentedPosition(Vector3 worldPosition);
    void SetParentedRotation(Quaternion worldRotation);
    const glm::mat4& WorldMatrix() const;
    const glm::mat4& InverseWorldMatrix() const;

    // What a step reads and writes comes first, in one cache line.
    Transform* parent_ = nullptr;
    Vector3 localPosition_{0.0f};
    Quaternion localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    // World matrices are cached: walking the parent chain on every position read dominated big scenes.
    // The world rotation is cached on its own, as rotations are read far more often than matrices.
    // Invariant, for each flag: a dirty transform has only dirty descendants.
    mutable bool worldDirty_ = true;
    mutable bool rotationDirty_ = true;
    mutable bool inverseDirty_ = true;
    std::uint32_t worldVersion_ = 0;
    Vector3 localScale_{1.0f};
    GameObject* gameObject_;
    std::vector<Transform*> children_;
    mutable glm::mat4 world_{1.0f};
    mutable glm::mat4 inverseWorld_{1.0f};
    mutable Quaternion worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace nw
