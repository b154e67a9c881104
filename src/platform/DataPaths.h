#pragma once

#include <filesystem>
#include <memory>
#include <string>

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

/// An exclusive lock on a data folder, held for the lock's life: an flock on "<folder>/nilework.lock",
/// which also names the owner's pid. The kernel drops it when its process dies, so a lock left by a
/// dead process never blocks.
class DataDirectoryLock {
public:
    struct Attempt {
        std::unique_ptr<DataDirectoryLock> lock;  // null when the folder could not be locked
        long ownerPid = 0;                        // the holder's, when another process holds it
        std::string error;                        // why, when it could not be locked for another reason
    };
    static constexpr const char* File_Name = "nilework.lock";

    static Attempt Acquire(const std::filesystem::path& directory);
    ~DataDirectoryLock();
    DataDirectoryLock(const DataDirectoryLock&) = delete;
    DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;

private:
    explicit DataDirectoryLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace nw
