#pragma once

namespace nw {

class TypeRegistry;

/// Registers the build scene's manager and its configuration assets.
void RegisterBuildSceneTypes(TypeRegistry& types);

}  // namespace nw
