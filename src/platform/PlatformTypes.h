#pragma once

namespace nw {

class TypeRegistry;

/// Registers the engine layer's components (colliders, rigid bodies, cameras, particle systems) so
/// that scene files can name them.
void RegisterPlatformTypes(TypeRegistry& types);

}  // namespace nw
