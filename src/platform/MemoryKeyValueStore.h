#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/KeyValueStore.h"

namespace nw {

/// In-memory KeyValueStore for tests, with the same semantics as the persistent store plus accessors
/// to see what a flush has committed and to make flushes fail.
class MemoryKeyValueStore final : public BufferedKeyValueStore {
public:
    /// Number of Flush() calls so far, successful or failed, with or without pending changes.
    int FlushCount() const { return flushCount_; }

    /// The string value the last successful flushes committed for `key` (pending changes ignored);
    /// nullopt when the committed state has no such key or holds an int there.
    std::optional<std::string> CommittedString(std::string_view key) const;
    /// Same for an int value.
    std::optional<int> CommittedInt(std::string_view key) const;

    /// A new store holding only what was committed here, as a restarted program would find it.
    std::unique_ptr<MemoryKeyValueStore> CommittedCopy() const {
        auto copy = std::make_unique<MemoryKeyValueStore>();
        copy->MutableCommitted() = Committed();
        return copy;
    }

    /// While true, Flush() logs an error line and returns false without committing anything.
    void FailFlushes(bool fail) { failFlushes_ = fail; }

protected:
    bool Commit(const ChangeMap& changes) override;

private:
    int flushCount_ = 0;
    bool failFlushes_ = false;
};

}  // namespace nw
