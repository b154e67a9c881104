/*
 * Reads named JSON files on first request and hands out the same shared object afterwards. Load
 * checks the name, reads the file, creates the asset by its type, fills its fields and then calls
 * OnLoaded; Template stops at the parsed JSON. Failures return null with `error` set and leave
 * nothing cached under the name, so a later request tries the file again.
 */
#include "AssetDatabase.h"

#include <nlohmann/json.hpp>

#include "DataFile.h"
#include "JsonRecord.h"
#include "ReferenceResolution.h"
#include "TypeRegistry.h"

namespace nw {

namespace {

// Names come from data files; keep them to plain file names inside the asset folders.
bool IsPlainName(std::string_view name) {
    // Path separators and colons are outside the allowed set, and a leading dot is refused, so
    // "walk.v2" passes while "../walk" and "a/b" do not.
    if (name.empty() || name.size() > 128 || name.front() == '.') return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-' || c == '.' || c == ' ';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

// The registry is held by reference and must outlive the database.
AssetDatabase::AssetDatabase(const TypeRegistry& types, std::filesystem::path configDirectory)
    : types_(types), configDirectory_(std::move(configDirectory)) {}

AssetDatabase::~AssetDatabase() = default;

std::shared_ptr<Asset> AssetDatabase::Load(std::string_view name, std::string& error) {
    // While assets that name each other are loading, this can return one whose fields are still
    // being read and whose OnLoaded has not run. A caller inside such a load may keep the pointer
    // but should not rely on the contents yet.
    if (auto it = assets_.find(name); it != assets_.end()) return it->second;
    if (!IsPlainName(name)) {
        error = "asset name '" + std::string(name) + "' is not a plain file name";
        return nullptr;
    }
    const std::filesystem::path file = configDirectory_ / (std::string(name) + ".json");
    nlohmann::ordered_json json;
    if (!ReadJsonDataFile(file, json, error)) return nullptr;
    if (!json.is_object() || !json.contains("type") || !json["type"].is_string()) {
        error = file.string() + ": expected an object with a \"type\"";
        return nullptr;
    }
    // Strict about keys, so a misspelt "fields" is reported instead of leaving the asset silently
    // at its defaults.
    for (const auto& [key, value] : json.items()) {
        if (key != "type" && key != "fields") {
            error = file.string() + ": unknown key '" + key + "'";
            return nullptr;
        }
    }
    const std::string& type = json["type"].get_ref<const std::string&>();
    std::shared_ptr<Asset> asset = types_.CreateAsset(type);
    if (!asset) {
        error = file.string() + ": unknown asset type '" + type + "'";
        return nullptr;
    }
    // Set before the fields are read and OnLoaded runs, since an asset may use its name in
    // messages there, as AnimatorController does.
    asset->name = std::string(name);
    // Cached before its fields are read, so assets may name each other.
    assets_.emplace(std::string(name), asset);
    JsonReadOptions options;
    options.strict = true;
    options.source = file.string();
    // The resolver receives this database, so reading one asset's references can lead back into
    // Load for another.
    options.resolveReference = [this](const nlohmann::ordered_json& value, ReferenceField& field,
                                      std::string& refError) {
        return ResolveReferenceValue(value, field, refError, *this, {});
    };
    // A file without "fields" takes the same reading path with an empty object.
    static const nlohmann::ordered_json empty = nlohmann::ordered_json::object();
    const auto fields = json.find("fields");
    const JsonReadResult result = ReadFields(
        fields != json.end() ? *fields : empty, [&asset](FieldVisitor& v) { asset->VisitFields(v); },
        options);
    if (!result.ok) {
        // Takes back the early cache entry; otherwise the next Load would return the partly read
        // asset as a success.
        assets_.erase(std::string(name));
        error = file.string() + ": ";
        for (std::size_t i = 0; i < result.errors.size(); ++i) error += (i ? "; " : "") + result.errors[i];
        return nullptr;
    }
    // Runs only after every field was read without error, so derived data is built from complete
    // input.
    asset->OnLoaded();
    return asset;
}

std::shared_ptr<const nlohmann::ordered_json> AssetDatabase::Template(std::string_view name,
                                                                      std::string& error) {
    if (auto it = templates_.find(name); it != templates_.end()) return it->second;
    if (!IsPlainName(name)) {
        error = "template name '" + std::string(name) + "' is not a plain file name";
        return nullptr;
    }
    auto json = std::make_shared<nlohmann::ordered_json>();
    if (!ReadJsonDataFile(TemplateDirectory() / (std::string(name) + ".json"), *json, error)) return nullptr;
    // Cached only after parsing succeeded. Callers share one const document, so a change for one
    // use needs a copy.
    templates_.emplace(std::string(name), json);
    return json;
}

}  // namespace nw
