#pragma once

namespace nw {

class TypeRegistry;

/// Registers the production chain's components.
void RegisterProductionTypes(TypeRegistry& types);

}  // namespace nw
