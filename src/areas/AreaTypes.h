#pragma once

namespace nw {

class TypeRegistry;

/// Registers the areas, the builder area, the build region and the purchase buttons.
void RegisterAreaTypes(TypeRegistry& types);

}  // namespace nw
