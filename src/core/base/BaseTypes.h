#pragma once

namespace nw {

class TypeRegistry;

/// Registers the currencies, the shared colours and the balancing configuration assets.
void RegisterBaseTypes(TypeRegistry& types);

}  // namespace nw
