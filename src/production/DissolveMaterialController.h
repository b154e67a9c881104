/*
 * Declares a component whose public offset is the input: other code changes the value, and the
 * update callbacks pass it to the material, which is held by shared ownership once found.
 */
#pragma once

#include <memory>

#include "platform/Component.h"
#include "platform/FieldVisitor.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace nw {

class Material;
class MeshRenderer;

/// Drives a dissolve effect through the shared material's "_DissolveOffset".
class DissolveMaterialController : public Component {
    NW_COMPONENT(DissolveMaterialController)
public:
    Ref<MeshRenderer> dissolveRend;
    Vector3 dissolveOffsetValue{0.0f};

    void Awake() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void VisitFields(FieldVisitor& v) override;

private:
    void Apply();
    std::shared_ptr<Material> dissolveMat;
};

}  // namespace nw
