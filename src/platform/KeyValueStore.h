#pragma once

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace nw {

/// Small persistent settings / save store: one key space of strings and integers, with explicit flush.
///
/// Contract (every implementation):
/// - A key holds either a string or an int. Setting one kind replaces the other; GetInt of a string key
///   returns the fallback, and GetString of an int key returns the fallback.
/// - Writes and deletes are held in memory until Flush(); reads see them at once.
/// - Flush() writes every pending change at once (all or nothing). On failure it returns false, logs a
///   line, and keeps the pending changes so a later Flush() can retry.
/// - Nothing is flushed implicitly, not even on destruction: unflushed changes are lost.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view fallback = {}) const = 0;
    virtual int GetInt(std::string_view key, int fallback = 0) const = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual bool Flush() = 0;
    /// Every key (pending changes included) that starts with `prefix`, in byte order.
    virtual std::vector<std::string> KeysWithPrefix(std::string_view prefix) const = 0;
    /// Why the last Flush() failed, in a few words for the player; empty after a successful one.
    virtual std::string LastFlushError() const = 0;
};

/// Shared implementation of the contract above: a committed map plus pending changes. Subclasses only
/// write the pending changes to their medium in Commit().
class BufferedKeyValueStore : public KeyValueStore {
public:
    using Value = std::variant<std::string, int>;
    using ValueMap = std::map<std::string, Value, std::less<>>;
    /// key -> new value, or nullopt for a delete.
    using ChangeMap = std::map<std::string, std::optional<Value>, std::less<>>;

    bool HasKey(std::string_view key) const override { return Find(key) != nullptr; }

    std::string GetString(std::string_view key, std::string_view fallback = {}) const override {
        const Value* value = Find(key);
        const auto* text = value != nullptr ? std::get_if<std::string>(value) : nullptr;
        return text != nullptr ? *text : std::string(fallback);
    }

    int GetInt(std::string_view key, int fallback = 0) const override {
        const Value* value = Find(key);
        const auto* number = value != nullptr ? std::get_if<int>(value) : nullptr;
        return number != nullptr ? *number : fallback;
    }

    void SetString(std::string_view key, std::string_view value) override {
        Stage(key, Value(std::in_place_type<std::string>, value));
    }
    void SetInt(std::string_view key, int value) override { Stage(key, Value(value)); }
    void DeleteKey(std::string_view key) override { Stage(key, std::nullopt); }

    bool Flush() final {
        if (!Commit(pending_)) return false;
        lastFlushError_.clear();
        for (auto& [key, change] : pending_) {
            if (change) {
                committed_.insert_or_assign(key, std::move(*change));
            } else {
                committed_.erase(key);
            }
        }
        pending_.clear();
        return true;
    }

    std::vector<std::string> KeysWithPrefix(std::string_view prefix) const override {
        std::vector<std::string> keys;
        for (auto it = committed_.lower_bound(prefix);
             it != committed_.end() && it->first.starts_with(prefix); ++it) {
            if (!pending_.contains(it->first)) keys.push_back(it->first);
        }
        for (auto it = pending_.lower_bound(prefix); it != pending_.end() && it->first.starts_with(prefix);
             ++it) {
            if (it->second) keys.push_back(it->first);
        }
        std::sort(keys.begin(), keys.end());
        return keys;
    }

    std::string LastFlushError() const override { return lastFlushError_; }

    /// Number of changed keys waiting for Flush().
    int PendingCount() const { return static_cast<int>(pending_.size()); }

protected:
    /// Writes `changes` (possibly empty) to the medium, all or nothing. Returns false, after logging a
    /// line and setting the reason with SetFlushError(), when nothing was written.
    virtual bool Commit(const ChangeMap& changes) = 0;
    void SetFlushError(std::string reason) { lastFlushError_ = std::move(reason); }

    const ValueMap& Committed() const { return committed_; }
    /// For loading at open, before any change is staged.
    ValueMap& MutableCommitted() { return committed_; }

private:
    const Value* Find(std::string_view key) const {
        if (auto it = pending_.find(key); it != pending_.end()) return it->second ? &*it->second : nullptr;
        if (auto it = committed_.find(key); it != committed_.end()) return &it->second;
        return nullptr;
    }

    void Stage(std::string_view key, std::optional<Value> change) {
        if (auto it = pending_.find(key); it != pending_.end()) {
            it->second = std::move(change);
        } else {
            pending_.emplace(std::string(key), std::move(change));
        }
    }

    ValueMap committed_;
    ChangeMap pending_;
    std::string lastFlushError_;
};

}  // namespace nw
