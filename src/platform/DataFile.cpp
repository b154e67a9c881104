/*
 * Loads a whole file into a string, with a JSON reader built on top. Failures return false with a
 * message that starts with the file's path.
 */
#include "DataFile.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace nw {

bool ReadDataFile(const std::filesystem::path& file, std::string& text, std::string& error) {
    std::error_code code;
    const std::uintmax_t size = std::filesystem::file_size(file, code);
    // The size error is tested first, because the second call reuses the same code.
    if (code || !std::filesystem::is_regular_file(file, code)) {
        error = file.string() + ": cannot be opened";
        return false;
    }
    // A file of exactly the limit is accepted.
    if (size > kMaxDataFileBytes) {
        error = fmt::format("{}: {} bytes, more than the {} a data file may have", file.string(), size,
                            kMaxDataFileBytes);
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be opened";
        return false;
    }
    std::ostringstream buffer;
    // An empty file inserts nothing and sets the buffer's failbit, yet the read still succeeds
    // with empty text.
    buffer << in.rdbuf();
    text = std::move(buffer).str();
    return true;
}

bool ReadJsonDataFile(const std::filesystem::path& file, nlohmann::ordered_json& json, std::string& error) {
    std::string text;
    if (!ReadDataFile(file, text, error)) return false;
    try {
        // A parse error throws before the assignment, so the caller's json keeps its previous
        // value.
        json = nlohmann::ordered_json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // "[json.exception.parse_error.101] parse error at line 3, ..." reads better without the tag.
        std::string message = e.what();
        if (message.starts_with("[json.exception.")) message.erase(0, message.find("] ") + 2);
        error = file.string() + ": " + message;
        return false;
    }
    return true;
}

}  // namespace nw
