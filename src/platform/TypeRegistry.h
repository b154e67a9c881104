#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "Asset.h"
#include "Component.h"
#include "ComponentGroups.h"

namespace nw {

/// The component and asset types that data files may name. Each subsystem registers its own.
class TypeRegistry {
public:
    /// With `groups` (an engine's), components are made in their type's memory of that engine.
    explicit TypeRegistry(ComponentGroups* groups = nullptr) : groups_(groups) {}

    /// Components made by this name use the hooks T overrides, as if added with AddComponent<T>.
    template <class T>
    void RegisterComponent() {
        components_[std::string(T::kTypeName)] = [](ComponentGroups* groups) {
            return std::shared_ptr<Component>(ComponentGroups::Make<T>(groups));
        };
    }
    template <class T>
    void RegisterAsset() {
        assets_[std::string(T::kTypeName)] = [] { return std::make_shared<T>(); };
    }

    /// Null when the type is unknown.
    std::shared_ptr<Component> CreateComponent(std::string_view typeName) const;
    std::shared_ptr<Asset> CreateAsset(std::string_view typeName) const;
    bool HasComponent(std::string_view typeName) const;

private:
    ComponentGroups* groups_;
    std::map<std::string, std::shared_ptr<Component> (*)(ComponentGroups*), std::less<>> components_;
    std::map<std::string, std::function<std::shared_ptr<Asset>()>, std::less<>> assets_;
};

}  // namespace nw
