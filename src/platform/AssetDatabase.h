#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "Asset.h"
#include "Debug.h"

namespace nw {

class TypeRegistry;

/// Loads configuration assets (assets/config/<name>.json) and template files once, then shares them.
class AssetDatabase {
public:
    AssetDatabase(const TypeRegistry& types, std::filesystem::path configDirectory);
    ~AssetDatabase();

    /// The asset named `name`; null with `error` set when it is missing or broken.
    std::shared_ptr<Asset> Load(std::string_view name, std::string& error);
    template <class T>
    std::shared_ptr<T> Load(std::string_view name) {
        std::string error;
        auto asset = std::dynamic_pointer_cast<T>(Load(name, error));
        if (!asset && error.empty())
            error = "asset '" + std::string(name) + "' is not a " + std::string(T::kTypeName);
        if (!asset) Debug::LogError(error);
        return asset;
    }
    /// Parsed template file assets/templates/<name>.json; null with `error` set on failure.
    std::shared_ptr<const nlohmann::ordered_json> Template(std::string_view name, std::string& error);

    const std::filesystem::path& ConfigDirectory() const { return configDirectory_; }
    std::filesystem::path TemplateDirectory() const { return configDirectory_.parent_path() / "templates"; }

private:
    const TypeRegistry& types_;
    std::filesystem::path configDirectory_;
    std::map<std::string, std::shared_ptr<Asset>, std::less<>> assets_;
    std::map<std::string, std::shared_ptr<const nlohmann::ordered_json>, std::less<>> templates_;
};

}  // namespace nw
