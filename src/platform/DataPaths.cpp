/*
 * Picks the game's data folder, creates it for its owner alone and claims it for one process. The
 * lock is an flock on a file inside the folder, so the folder must exist before Acquire is called.
 * Path and creation failures are logged here, while Acquire hands its failures back in the Attempt
 * for the caller to report.
 */
#include "platform/DataPaths.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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

// With xdgDataHome "/data" the result is /data/nilework; with "data" and home "/home/u" it is
// /home/u/.local/share/nilework. Testing the first character also rejects an empty value.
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
        // Missing parents get the default mode; only the last component is made 0700.
        std::filesystem::create_directories(parent, ec);
        if (ec) {
            Debug::LogError("Cannot create directory " + parent.string() + ": " + ec.message());
            return false;
        }
    }
    if (::mkdir(directory.c_str(), 0700) != 0) {
        // Saved at once, because the is_directory call below may overwrite errno.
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

DataDirectoryLock::Attempt DataDirectoryLock::Acquire(const std::filesystem::path& directory) {
    Attempt attempt;
    const std::filesystem::path file = directory / File_Name;
    // There is no O_TRUNC, since opening must not wipe the pid of a process that holds the lock.
    // O_CLOEXEC keeps a program started from here from inheriting the descriptor and holding the
    // lock after this process ends.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        attempt.error = "cannot open " + file.string() + ": " + std::strerror(errno);
        return attempt;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK) {
            // The buffer stays zero-terminated because at most 31 bytes are read. "4312\n" yields
            // 4312; an empty or unreadable file yields -1, meaning held by an unknown owner, while
            // 0 means not held by another.
            char text[32] = {};
            const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
            attempt.ownerPid = got > 0 ? std::strtol(text, nullptr, 10) : 0;
            if (attempt.ownerPid <= 0) attempt.ownerPid = -1;
        } else {
            attempt.error = "cannot lock " + file.string() + ": " + std::strerror(error);
        }
        ::close(fd);
        return attempt;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Truncating first leaves no tail of a longer, older pid. A failure only warns, as the flock
    // is already held.
    if (::ftruncate(fd, 0) != 0 ||
        ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
        Debug::LogWarning("Cannot write the pid into " + file.string() + ": " + std::strerror(errno));
    }
    attempt.lock.reset(new DataDirectoryLock(fd));
    return attempt;
}

DataDirectoryLock::~DataDirectoryLock() {
    ::close(fd_);  // drops the lock
}

}  // namespace nw
