#pragma once

namespace nw {

class TypeRegistry;

/// Registers the camera controllers, the interface checker and the touch router.
void RegisterCameraInputTypes(TypeRegistry& types);

}  // namespace nw
