#pragma once

namespace nw {

class TypeRegistry;

/// Registers the analytics and store-review components.
void RegisterServiceTypes(TypeRegistry& types);

}  // namespace nw
