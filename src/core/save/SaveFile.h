#pragma once

#include <string>

#include "core/base/SavedGame.h"

namespace nw {

/// The exported form of a saved game: one JSON object holding the record with a format version and a
/// checksum of the record, so that an edited or damaged file is refused before it replaces anything.
namespace SaveFile {

inline constexpr int Version = 1;

/// The file text for a record's JSON text (which must be a JSON object).
std::string Write(const std::string& recordText);
/// Checks a file's text; on success `recordText` holds the record's JSON text.
SaveTransfer Read(const std::string& fileText, std::string& recordText);

}  // namespace SaveFile

}  // namespace nw
