#pragma once

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace nw::test {

/// A fresh folder under the system temp folder (`$TMPDIR`, else /tmp), removed with everything in it.
/// mkdtemp picks the name, so the processes ctest runs in parallel, and two folders in one test, never
/// share one. Throws when no folder can be made: nothing may then be written beside other files.
class TempDirectory {
public:
    explicit TempDirectory(std::string_view label = "test") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("nw-" + std::string(label) + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
        path_ = pattern;
    }
    ~TempDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace nw::test
