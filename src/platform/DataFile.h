#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace nw {

/// No scene, template or configuration asset comes near this; a file past it is refused unread.
inline constexpr std::uintmax_t kMaxDataFileBytes = 32u * 1024u * 1024u;

/// Reads a data file's text. On failure `error` names the file and says why.
bool ReadDataFile(const std::filesystem::path& file, std::string& text, std::string& error);

/// Reads and parses a data file (scenes, templates, configuration assets all come through here). On
/// failure `error` names the file and says why, with the line and column of a syntax error.
bool ReadJsonDataFile(const std::filesystem::path& file, nlohmann::ordered_json& json, std::string& error);

}  // namespace nw
