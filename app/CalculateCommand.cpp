/*
 * Recalculates the JSON assets of the config folder and writes them back or, in check mode,
 * reports which files would change. RunCalculate takes the names from the options or from a folder
 * scan, loads each asset, and turns it into JSON before and after Calculate. The rendered text
 * compared with the file's own text decides whether the file is stale; the JSON difference just
 * supplies the printed lines. A failing asset turns the exit code to 1 and the loop goes on with
 * the next name.
 */
#include "CalculateCommand.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <ostream>
#include <system_error>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/GameTypes.h"
#include "core/base/CurveCalculator.h"
#include "platform/Asset.h"
#include "platform/AssetDatabase.h"
#include "platform/DataFile.h"
#include "platform/Debug.h"
#include "platform/JsonRecord.h"
#include "platform/ReferenceResolution.h"
#include "platform/TypeRegistry.h"

namespace nw {

namespace {

using Json = nlohmann::ordered_json;

// Past this many lines per asset the change list is summarised.
constexpr std::size_t kListedChanges = 40;

// Walks both values together and appends a line where they part. For {"a":[1,2]} against
// {"a":[1,3,4]} it yields "a[1]: 2 -> 3" and then "a: 2 entries -> 3 entries".
void Describe(const Json& before, const Json& after, const std::string& path,
              std::vector<std::string>& lines) {
    // The root has an empty path, so its members get no leading dot.
    const auto child = [&path](std::string_view key) {
        return path.empty() ? std::string(key) : path + "." + std::string(key);
    };
    // Members are matched by key, so a mere change of key order yields no line, although
    // ordered_json would call such objects unequal.
    if (before.is_object() && after.is_object()) {
        for (const auto& [key, value] : after.items()) {
            const auto found = before.find(key);
            if (found == before.end()) {
                lines.push_back(fmt::format("{}: added {}", child(key), value.dump()));
            } else {
                Describe(*found, value, child(key), lines);
            }
        }
        // Removed keys need a pass of their own, as the loop above visits just the keys of the new
        // object.
        for (const auto& [key, value] : before.items()) {
            if (!after.contains(key)) lines.push_back(fmt::format("{}: removed", child(key)));
        }
        return;
    }
    if (before.is_array() && after.is_array()) {
        const std::size_t common = std::min(before.size(), after.size());
        for (std::size_t i = 0; i < common; ++i)
            Describe(before[i], after[i], fmt::format("{}[{}]", path, i), lines);
        // Entries past the common length are counted, not listed one by one.
        if (before.size() != after.size()) {
            lines.push_back(fmt::format("{}: {} entries -> {} entries", path, before.size(), after.size()));
        }
        return;
    }
    // Reached by plain values and by values whose kind changed, such as an array that became null;
    // both sides are then printed whole.
    if (before != after) lines.push_back(fmt::format("{}: {} -> {}", path, before.dump(), after.dump()));
}

// Written beside the file and renamed over it, so an interrupted run leaves the old file whole.
bool WriteText(const std::filesystem::path& file, const std::string& text, std::string& error) {
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    {
        // Binary mode keeps "\n" as it is, so the file matches the text it is later compared with.
        // Truncating drops what an interrupted run left in the temporary.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // Closed before the test because buffered text may fail to reach the disk only at this
        // point.
        out.close();
        if (!out) {
            error = "cannot be written";
            return false;
        }
    }
    std::error_code code;
    std::filesystem::rename(temporary, file, code);
    if (code) {
        std::filesystem::remove(temporary, code);
        error = "cannot be replaced";
        return false;
    }
    return true;
}

// Every asset in the folder whose type has a Calculate, in name order; false when a file is broken.
bool FindCalculators(const TypeRegistry& types, const std::filesystem::path& configDirectory,
                     std::vector<std::string>& names, std::ostream& err) {
    bool ok = true;
    std::vector<std::filesystem::path> files;
    std::error_code code;
    for (const auto& entry : std::filesystem::directory_iterator(configDirectory, code)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    }
    // Directory order is unspecified; sorting keeps the output the same from run to run.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        Json json;
        std::string error;
        if (!ReadJsonDataFile(file, json, error)) {
            err << error << "\n";
            ok = false;
            continue;
        }
        // For anything but an object the iterator is a mere placeholder; the test below checks
        // is_object first and so never dereferences it.
        const auto type = json.is_object() ? json.find("type") : json.end();
        if (!json.is_object() || type == json.end() || !type->is_string()) {
            err << file.string() << ": expected an object with a \"type\"\n";
            ok = false;
            continue;
        }
        // Built from the type name alone, to ask what class it is; the file's fields play no part
        // here.
        const std::shared_ptr<Asset> probe = types.CreateAsset(type->get_ref<const std::string&>());
        if (!probe) {
            err << file.string() << ": unknown asset type '" << type->get_ref<const std::string&>() << "'\n";
            ok = false;
            continue;
        }
        // The stem "Foo" of "Foo.json" is what RunCalculate extends with ".json" again.
        if (dynamic_cast<CurveCalculator*>(probe.get()) != nullptr) names.push_back(file.stem().string());
    }
    return ok;
}

}  // namespace

std::string AssetFileText(Asset& asset) {
    Json file = Json::object();
    file["type"] = std::string(asset.TypeName());
    file["fields"] = WriteFields([&asset](FieldVisitor& v) { asset.VisitFields(v); }, DataFileWriteOptions());
    // Invalid UTF-8 in a string becomes the replacement character; the default handler would
    // throw.
    return file.dump(4, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::vector<std::string> DescribeChanges(const nlohmann::ordered_json& before,
                                         const nlohmann::ordered_json& after) {
    std::vector<std::string> lines;
    Describe(before, after, "", lines);
    return lines;
}

int RunCalculate(const CalculateOptions& options, std::ostream& out, std::ostream& err) {
    const std::filesystem::path configDirectory = options.assetDirectory / "config";
    if (!std::filesystem::is_directory(configDirectory)) {
        err << configDirectory.string() << ": no such folder\n";
        return 1;
    }
    // Every problem is reported below with its file; the log's copy would only repeat it.
    ScopedStderrSilence silence;

    TypeRegistry types;
    // Has to precede the scan, which creates assets by type name and reports an unknown one as an
    // error.
    RegisterGameTypes(types);

    bool ok = true;
    std::vector<std::string> names = options.assetNames;
    if (names.empty()) ok = FindCalculators(types, configDirectory, names, err);

    AssetDatabase assets(types, configDirectory);
    for (const std::string& name : names) {
        const std::filesystem::path file = configDirectory / (name + ".json");
        std::string error;
        const std::shared_ptr<Asset> asset = assets.Load(name, error);
        if (!asset) {
            err << error << "\n";
            ok = false;
            continue;
        }
        auto* calculator = dynamic_cast<CurveCalculator*>(asset.get());
        if (calculator == nullptr) {
            err << file.string() << ": a " << asset->TypeName() << " has nothing to calculate\n";
            ok = false;
            continue;
        }
        std::string originalText;
        if (!ReadDataFile(file, originalText, error)) {
            err << error << "\n";
            ok = false;
            continue;
        }

        // Taken before Calculate, which changes this same object in place.
        const Json before = ToJson(*calculator);
        // Starts from an empty list, so that what is found below comes from this calculation.
        calculator->ClearProblems();
        calculator->Calculate();
        if (!calculator->Problems().empty()) {
            for (const std::string& problem : calculator->Problems())
                err << file.string() << ": " << problem << "\n";
            err << file.string() << ": not written\n";
            ok = false;
            continue;
        }
        const std::vector<std::string> changes = DescribeChanges(before, ToJson(*calculator));
        const std::string text = AssetFileText(*calculator);
        // Compares text, not values: a file with the right numbers but other indentation is still
        // stale, and then `changes` is empty.
        if (text == originalText) {
            out << name << ": up to date\n";
            continue;
        }
        if (options.check) {
            out << name << ": out of date\n";
            ok = false;
        } else if (!WriteText(file, text, error)) {
            err << file.string() << ": " << error << "\n";
            ok = false;
            continue;
        } else {
            out << name << ": " << (changes.empty() ? "rewritten in the tool's layout" : "updated") << "\n";
        }
        // With 43 changes this prints 40 lines, then "... and 3 more". Check mode lists them too.
        for (std::size_t i = 0; i < changes.size() && i < kListedChanges; ++i)
            out << "  " << changes[i] << "\n";
        if (changes.size() > kListedChanges)
            out << "  ... and " << changes.size() - kListedChanges << " more\n";
    }
    return ok ? 0 : 1;
}

}  // namespace nw
