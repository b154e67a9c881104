#pragma once

namespace nw {

class TypeRegistry;

/// Registers the animation and rendering components (Animator, MeshRenderer, SkinnedMeshRenderer,
/// TrailRenderer) and assets (AnimatorController, Material) that scene and asset files may name.
void RegisterRenderTypes(TypeRegistry& types);

}  // namespace nw
