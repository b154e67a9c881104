#pragma once

#include <filesystem>

namespace nw {

/// Where the game keeps its save data and logs, from the environment:
/// `$XDG_DATA_HOME/nilework` when XDG_DATA_HOME is set and absolute, else `$HOME/.local/share/nilework`
/// when HOME is set and non-empty, else `./nilework-data` (with a warning line).
std::filesystem::path DefaultDataDirectory();

/// The same rule with the environment passed in (nullptr = unset), for tests.
std::filesystem::path DefaultDataDirectory(const char* xdgDataHome, const char* home);

/// Creates `directory` (and any missing parents) with mode 0700 for the last component. An existing
/// directory is accepted as it is (its mode is not changed). Returns false, with an error line, when it
/// cannot be created or exists as something other than a directory.
bool EnsurePrivateDirectory(const std::filesystem::path& directory);

}  // namespace nw
