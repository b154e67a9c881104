#pragma once

namespace nw {

class TypeRegistry;

/// Registers the camera controller, its desktop keys and the facilities' tap colliders.
void RegisterCameraInputTypes(TypeRegistry& types);

}  // namespace nw
