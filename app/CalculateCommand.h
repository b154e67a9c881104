#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace nw {

class Asset;

struct CalculateOptions {
    /// The assets folder; configuration assets are read from and written to its config/.
    std::filesystem::path assetDirectory;
    /// Assets to regenerate, by name; empty: every asset whose type has a Calculate.
    std::vector<std::string> assetNames;
    /// Writes nothing; an asset whose file would change fails.
    bool check = false;
};

/// The designers' "Calculate": regenerates the tables of configuration assets and writes them back
/// into their files. Reports to `out`, problems to `err`. Returns the exit code: 0 when every asset was
/// calculated (and, with check, was up to date), 1 otherwise.
int RunCalculate(const CalculateOptions& options, std::ostream& out, std::ostream& err);

/// The asset file text as the tool writes it: {"type", "fields"} indented by 4, fields in visiting
/// order as the engine's field writer writes data files (enums by name, floats as their shortest
/// text, references by the names of what they point at).
std::string AssetFileText(Asset& asset);

/// One line per difference, "path: before -> after", for two records' JSON.
std::vector<std::string> DescribeChanges(const nlohmann::ordered_json& before,
                                         const nlohmann::ordered_json& after);

}  // namespace nw
