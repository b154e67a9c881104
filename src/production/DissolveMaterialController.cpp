/*
 * Copies an offset held by the component into a material vector on both fixed and late updates, so
 * a value changed in between reaches the material without any further call.
 */
#include "DissolveMaterialController.h"

#include <algorithm>

#include "platform/Material.h"
#include "platform/Renderer.h"

namespace nw {

void DissolveMaterialController::VisitFields(FieldVisitor& v) {
    v("dissolveRend", dissolveRend);
    v("dissolveOffsetValue", dissolveOffsetValue);
}

void DissolveMaterialController::Awake() {
    MeshRenderer* renderer = dissolveRend.Get();
    // A material already held is kept, so running this again does not replace it.
    if (renderer == nullptr || dissolveMat) return;
    const std::shared_ptr<Material> shared = renderer->SharedMaterial();
    if (!shared) return;
    const auto& vectors = shared->Vectors();
    if (std::any_of(vectors.begin(), vectors.end(),
                    [](const MaterialVector& p) { return p.name == "_DissolveOffset"; }))
        dissolveMat = shared;
}

void DissolveMaterialController::Apply() {
    if (!dissolveMat) {
        // Looks again when Awake kept nothing, for instance because the renderer had no material
        // yet.
        if (MeshRenderer* renderer = dissolveRend.Get()) dissolveMat = renderer->SharedMaterial();
    }
    if (dissolveMat) {
        // Changes the shared material, so the effect appears on every renderer that uses it.
        dissolveMat->SetVector("_DissolveOffset", Vector4(dissolveOffsetValue.x, dissolveOffsetValue.y,
                                                          dissolveOffsetValue.z, 0.0f));
    }
}

void DissolveMaterialController::FixedUpdate() {
    Apply();
}

void DissolveMaterialController::LateUpdate() {
    Apply();
}

}  // namespace nw
