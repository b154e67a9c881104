#pragma once

namespace nw {

class TypeRegistry;

/// Registers the upgradables, upgrades, perks and missions, and the upgrade configuration assets.
void RegisterProgressionTypes(TypeRegistry& types);

}  // namespace nw
