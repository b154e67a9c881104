/*
 * Tells the given TypeRegistry about the animation, mesh, trail, outline and light components and
 * about two asset types. The Renderer base is not registered, while SkinnedMeshRenderer is listed
 * separately from the MeshRenderer it derives from.
 */
#include "RenderTypes.h"

#include "Animator.h"
#include "AnimatorController.h"
#include "Light.h"
#include "Material.h"
#include "Outline.h"
#include "Renderer.h"
#include "TrailRenderer.h"
#include "TypeRegistry.h"

namespace nw {

void RegisterRenderTypes(TypeRegistry& types) {
    types.RegisterComponent<Animator>();
    types.RegisterComponent<MeshRenderer>();
    types.RegisterComponent<SkinnedMeshRenderer>();
    types.RegisterComponent<TrailRenderer>();
    types.RegisterComponent<Outline>();
    types.RegisterComponent<Light>();
    types.RegisterAsset<AnimatorController>();
    types.RegisterAsset<Material>();
}

}  // namespace nw
