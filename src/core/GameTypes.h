#pragma once

namespace nw {

class TypeRegistry;

/// Registers every component and asset type that scene and asset files may name.
void RegisterGameTypes(TypeRegistry& types);

}  // namespace nw
