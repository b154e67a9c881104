#pragma once

namespace nw {

class TypeRegistry;

/// Registers the camera controllers, their desktop keys, the interface checker and the touch router.
void RegisterCameraInputTypes(TypeRegistry& types);

}  // namespace nw
