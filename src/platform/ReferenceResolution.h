#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "JsonRecord.h"

namespace nw {

class AssetDatabase;
class GameObject;
class ReferenceField;

/// Finds an object by its "Root/Child" path among the objects a load is building; null if none.
using ObjectLookup = std::function<GameObject*(std::string_view path)>;

/// Points a reference field at what a data file names: null or "" (empty), {"ref": "Path", "index": n}
/// (an object or its n-th component of the field's type), {"asset": "Name"} or {"template": "Name"}.
/// Object references are refused when `findObject` is empty (assets cannot name scene objects).
bool ResolveReferenceValue(const nlohmann::ordered_json& value, ReferenceField& field, std::string& error,
                           AssetDatabase& assets, const ObjectLookup& findObject);

/// The value a data file names the field's target with, the inverse of ResolveReferenceValue: null when
/// empty, an object by its path from its scene's root.
nlohmann::ordered_json ReferenceValue(ReferenceField& field);

/// How data files are written: enums by name, references as ReferenceValue gives them.
JsonWriteOptions DataFileWriteOptions();

}  // namespace nw
