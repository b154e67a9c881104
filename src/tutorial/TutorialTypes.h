#pragma once

namespace nw {

class TypeRegistry;

/// Registers the tutorial manager and its steps.
void RegisterTutorialTypes(TypeRegistry& types);

}  // namespace nw
