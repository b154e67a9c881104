/*
 * Derives world poses from local ones through the chain of parents and caches the results. Setters
 * store local values and mark the subtree stale; getters rebuild the matrix, rotation or inverse
 * on demand, asking the parent first. World-space setters convert into the parent's space and then
 * use the local setters, so marking happens in one place. SetParent changes the links on both
 * sides and can restore the old world pose afterwards.
 */
#include "Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "GameObject.h"

namespace nw {

std::weak_ptr<const void> Transform::LifeToken() const {
    return gameObject_->LifeToken();
}
bool Transform::IsDestroyed() const {
    return gameObject_->IsDestroyed();
}

namespace {
// A point through an affine matrix, summed in the order glm's matrix-vector product sums it, to the
// bit. That product is not inlined, and the positions of moving, parented objects go through here
// several times a step.
inline Vector3 MapPoint(const glm::mat4& m, Vector3 p) {
    return (Vector3(m[0]) * p.x + Vector3(m[1]) * p.y) + (Vector3(m[2]) * p.z + Vector3(m[3]));
}
}  // namespace

void Transform::SetLocalEulerAngles(Vector3 degrees) {
    SetLocalRotation(Quaternion(glm::radians(degrees)));
}

// Children go through MarkDirty, so one that is already stale gets a new version but its own
// children are not visited.
void Transform::MarkSubtreeDirty() {
    worldDirty_ = true;
    rotationDirty_ = true;
    inverseDirty_ = true;
    for (Transform* child : children_) child->MarkDirty();
}

const glm::mat4& Transform::WorldMatrix() const {
    if (worldDirty_) {
        // Scale applies first, then rotation, then translation: with scale 2 and position (1, 0,
        // 0), the unrotated local point (1, 0, 0) maps to (3, 0, 0).
        const glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                                glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.0f), localScale_);
        // The parent's own WorldMatrix call leaves it clean, so a clean transform keeps clean
        // ancestors.
        world_ = parent_ != nullptr ? parent_->WorldMatrix() * local : local;
        worldRotation_ = parent_ != nullptr ? parent_->Rotation() * localRotation_ : localRotation_;
        worldDirty_ = false;
        rotationDirty_ = false;
        inverseDirty_ = true;
    }
    return world_;
}

const glm::mat4& Transform::InverseWorldMatrix() const {
    const glm::mat4& world = WorldMatrix();
    if (inverseDirty_) {
        inverseWorld_ = glm::inverse(world);
        inverseDirty_ = false;
    }
    return inverseWorld_;
}
Vector3 Transform::LocalEulerAngles() const {
    return glm::degrees(glm::eulerAngles(localRotation_));
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    return WorldMatrix();
}

// Needs a parent; Position() answers for roots itself. Column 3 of a clean matrix is the world
// translation.
Vector3 Transform::ParentedPosition() const {
    if (!worldDirty_) return Vector3(world_[3]);
    // Things that move every step rarely have moving parents: transform through the parent's cached
    // matrix instead of rebuilding this one.
    return MapPoint(parent_->WorldMatrix(), localPosition_);
}

Quaternion Transform::ParentedRotation() const {
    if (rotationDirty_) {
        worldRotation_ = parent_->Rotation() * localRotation_;
        rotationDirty_ = false;
        // A root's world rotation is its local one, read without the flag; clearing it keeps the
        // invariant, so that turning the root marks this transform again.
        parent_->rotationDirty_ = false;
    }
    return worldRotation_;
}

// Multiplies scales axis by axis up to the root and ignores rotation: a parent's 2 and a local 3
// give 6.
Vector3 Transform::LossyScale() const {
    return parent_ != nullptr ? parent_->LossyScale() * localScale_ : localScale_;
}

void Transform::SetParentedPosition(Vector3 worldPosition) {
    SetLocalPosition(parent_->InverseTransformPoint(worldPosition));
}

void Transform::SetParentedRotation(Quaternion worldRotation) {
    // Solves parent * local = world for local, hence the inverse on the left.
    SetLocalRotation(glm::inverse(parent_->Rotation()) * worldRotation);
}

Vector3 Transform::EulerAngles() const {
    return glm::degrees(glm::eulerAngles(Rotation()));
}
void Transform::SetEulerAngles(Vector3 degrees) {
    SetRotation(Quaternion(glm::radians(degrees)));
}

void Transform::LookAt(Vector3 worldTarget, Vector3 worldUp) {
    Vector3 direction = worldTarget - Position();
    // A target within about 1e-6 units gives no usable direction, so the rotation stays as it is.
    if (glm::dot(direction, direction) < 1e-12f) return;
    direction = glm::normalize(direction);
    // quatLookAtLH looks down +z, matching Forward().
    if (std::abs(glm::dot(direction, glm::normalize(worldUp))) > 0.9999f) worldUp = Vector3(0, 0, 1);
    SetRotation(glm::quatLookAtLH(direction, worldUp));
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    return MapPoint(WorldMatrix(), local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    return MapPoint(InverseWorldMatrix(), world);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // Parenting to itself or to a descendant would make a cycle, and the walks up the parent chain
    // would not end.
    if (parent == parent_ || parent == this || (parent != nullptr && parent->IsChildOf(*this))) return;
    // Read before the links change, since all three are computed through the old parent.
    const Vector3 worldPosition = Position();
    const Quaternion worldRotation = Rotation();
    const Vector3 worldScale = LossyScale();
    if (parent_ != nullptr) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_ != nullptr) parent_->children_.push_back(this);
    worldDirty_ = false;  // force the walk: the whole subtree moved under a new parent
    rotationDirty_ = false;
    MarkDirty();
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        // A world scale of 6 under a parent of 2 needs a local 3. An axis where the parent's scale
        // is 0 cannot be divided, so it takes the world value as it is.
        const Vector3 parentScale = parent_ != nullptr ? parent_->LossyScale() : Vector3(1.0f);
        SetLocalScale(Vector3(parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                              parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                              parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z));
    }
    gameObject_->OnParentChanged();
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (parent_ == nullptr) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

// Takes one name at a time from the front of the path and looks among direct children only. The
// first live match in child order is followed without turning back, even if a later sibling of the
// same name holds the rest of the path. An empty path gives this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (Transform* child : current->children_) {
            if (child->gameObject_->name == name && !child->IsDestroyed()) {
                next = child;
                break;
            }
        }
        if (next == nullptr) return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

// The walk begins at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_ != nullptr) t = t->parent_;
    return *t;
}

}  // namespace nw
