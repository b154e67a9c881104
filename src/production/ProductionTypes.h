#pragma once

namespace nw {

class TypeRegistry;

/// Registers the production chain's components and the characters' outfits.
void RegisterProductionTypes(TypeRegistry& types);

}  // namespace nw
