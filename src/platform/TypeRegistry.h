#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "Asset.h"
#include "Component.h"

namespace nw {

/// The component and asset types that data files may name. Each subsystem registers its own.
class TypeRegistry {
public:
    template <class T>
    void RegisterComponent() {
        components_[std::string(T::kTypeName)] = [] { return std::make_shared<T>(); };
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
    std::map<std::string, std::function<std::shared_ptr<Component>()>, std::less<>> components_;
    std::map<std::string, std::function<std::shared_ptr<Asset>()>, std::less<>> assets_;
};

}  // namespace nw
