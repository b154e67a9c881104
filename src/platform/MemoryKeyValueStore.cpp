/*
 * Implements the buffered store without any medium behind it, and can be told to fail its flushes.
 */
#include "platform/MemoryKeyValueStore.h"

#include <string>

#include "platform/Debug.h"

namespace nw {

// Looks only at committed values, so a change that is still pending does not show here, unlike in
// GetString.
std::optional<std::string> MemoryKeyValueStore::CommittedString(std::string_view key) const {
    const auto it = Committed().find(key);
    if (it == Committed().end()) return std::nullopt;
    if (const auto* text = std::get_if<std::string>(&it->second)) return *text;
    return std::nullopt;
}

std::optional<int> MemoryKeyValueStore::CommittedInt(std::string_view key) const {
    const auto it = Committed().find(key);
    if (it == Committed().end()) return std::nullopt;
    if (const auto* number = std::get_if<int>(&it->second)) return *number;
    return std::nullopt;
}

bool MemoryKeyValueStore::Commit(const ChangeMap& changes) {
    // Failed attempts are counted too.
    ++flushCount_;
    if (failFlushes_) {
        Debug::LogError("MemoryKeyValueStore: flush failed (simulated); " + std::to_string(changes.size()) +
                        " pending change(s) kept");
        SetFlushError("the disk refused the write (simulated)");
        return false;
    }
    // Success needs no copying here, since Flush() in the base class then moves the changes into
    // the committed map.
    return true;
}

}  // namespace nw
