#include "platform/DataPaths.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#include "platform/Debug.h"

namespace nw {

std::filesystem::path DefaultDataDirectory() {
    return DefaultDataDirectory(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

std::filesystem::path DefaultDataDirectory(const char* xdgDataHome, const char* home) {
    // A relative XDG_DATA_HOME is invalid by the XDG base directory rules and must be ignored.
    if (xdgDataHome != nullptr && xdgDataHome[0] == '/') {
        return std::filesystem::path(xdgDataHome) / "nilework";
    }
    if (home != nullptr && home[0] != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "nilework";
    }
    Debug::LogWarning("Neither XDG_DATA_HOME nor HOME is set; keeping game data in ./nilework-data");
    return std::filesystem::path(".") / "nilework-data";
}

bool EnsurePrivateDirectory(const std::filesystem::path& path) {
    // "a/b/" names the directory "a/b": drop the trailing separator so the mode lands on "b".
    const std::filesystem::path directory = path.has_filename() ? path : path.parent_path();
    if (directory.empty()) {
        Debug::LogError("Cannot create a data directory with an empty path");
        return false;
    }
    std::error_code ec;
    if (std::filesystem::is_directory(directory, ec)) return true;
    if (std::filesystem::exists(directory, ec)) {
        Debug::LogError("Cannot use " + directory.string() + " as a directory: something else is there");
        return false;
    }
    const auto parent = directory.parent_path();
    if (!parent.empty()) {
        std::filesystem::create_directories(parent, ec);
        if (ec) {
            Debug::LogError("Cannot create directory " + parent.string() + ": " + ec.message());
            return false;
        }
    }
    if (::mkdir(directory.c_str(), 0700) != 0) {
        const int error = errno;
        if (error == EEXIST && std::filesystem::is_directory(directory, ec)) return true;  // lost a race
        Debug::LogError("Cannot create directory " + directory.string() + ": " + std::strerror(error));
        return false;
    }
    if (::chmod(directory.c_str(), 0700) != 0) {  // mkdir's mode is filtered by the umask; make it exact
        Debug::LogError("Cannot set mode 0700 on " + directory.string() + ": " + std::strerror(errno));
        return false;
    }
    return true;
}

}  // namespace nw
