#pragma once

namespace nw {

class TypeRegistry;

/// Registers the camera controller and the interface checker.
void RegisterCameraInputTypes(TypeRegistry& types);

}  // namespace nw
