/*
 * Wraps a record's JSON in an envelope of game name, format version and checksum, and unwraps it
 * after checking them in turn. Both directions hash the record's compact dump instead of the
 * file's own text, so different indentation does no harm, while a changed value or key order
 * alters the hash.
 */
#include "core/save/SaveFile.h"

#include <cstdint>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace nw::SaveFile {

namespace {

using Json = nlohmann::ordered_json;

// FNV-1a: catches edits and damage, which is all it is for.
std::string Checksum(const std::string& text) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    return fmt::format("fnv1a64:{:016x}", hash);
}

SaveTransfer Refuse(std::string reason) {
    return {false, std::move(reason)};
}

}  // namespace

std::string Write(const std::string& recordText) {
    // Throws on malformed text, unlike the parse in Read, which asks for a discarded value and
    // turns it into a refusal.
    Json record = Json::parse(recordText);
    const std::string canonical = record.dump(-1, ' ', false, Json::error_handler_t::replace);
    Json file = Json::object();
    file["game"] = "Nilework";
    file["version"] = Version;
    file["checksum"] = Checksum(canonical);
    file["record"] = std::move(record);
    return file.dump(2) + "\n";
}

SaveTransfer Read(const std::string& fileText, std::string& recordText) {
    Json file = Json::parse(fileText, nullptr, false);
    if (file.is_discarded()) return Refuse("the file is not valid JSON");
    if (!file.is_object()) return Refuse("the file holds no saved game");
    const auto game = file.find("game");
    if (game == file.end() || *game != "Nilework") return Refuse("the file holds no Nilework saved game");
    const auto version = file.find("version");
    if (version == file.end() || !version->is_number_integer())
        return Refuse("the file has no format version");
    if (*version != Version) {
        return Refuse(fmt::format("the file has format version {}; this game reads version {}",
                                  version->dump(), Version));
    }
    const auto record = file.find("record");
    if (record == file.end() || !record->is_object()) return Refuse("the file holds no record");
    const auto checksum = file.find("checksum");
    if (checksum == file.end() || !checksum->is_string()) return Refuse("the file has no checksum");
    // The dump settings must stay equal to those in Write; a different spacing here would make
    // intact files fail the comparison.
    std::string canonical = record->dump(-1, ' ', false, Json::error_handler_t::replace);
    if (checksum->get<std::string>() != Checksum(canonical)) {
        return Refuse("the checksum does not match: the file was changed or damaged");
    }
    // Assigned after the last check, so a refused file leaves the caller's recordText as it was.
    recordText = std::move(canonical);
    return {true, {}};
}

}  // namespace nw::SaveFile
