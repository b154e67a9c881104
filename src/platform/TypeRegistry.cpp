/*
 * Finds the maker registered under a name and runs it; component makers also receive the
 * registry's ComponentGroups pointer, which may be null. Lookups need no temporary std::string,
 * because the maps compare with std::less<>.
 */
#include "TypeRegistry.h"

namespace nw {

std::shared_ptr<Component> TypeRegistry::CreateComponent(std::string_view typeName) const {
    auto it = components_.find(typeName);
    return it == components_.end() ? nullptr : it->second(groups_);
}

std::shared_ptr<Asset> TypeRegistry::CreateAsset(std::string_view typeName) const {
    auto it = assets_.find(typeName);
    return it == assets_.end() ? nullptr : it->second();
}

bool TypeRegistry::HasComponent(std::string_view typeName) const {
    return components_.contains(typeName);
}

}  // namespace nw
