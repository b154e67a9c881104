#pragma once

namespace nw {

class TypeRegistry;

/// Registers the balancing and upgrade configuration assets.
void RegisterConfigTypes(TypeRegistry& types);

}  // namespace nw
