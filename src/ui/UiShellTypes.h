#pragma once

namespace nw {

class TypeRegistry;

/// Registers the interface shell: the HUD and its floating texts.
void RegisterUiShellTypes(TypeRegistry& types);

}  // namespace nw
