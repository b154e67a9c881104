/*
 * Stores good saves in a small ring of numbered slots and unreadable texts under time-stamped
 * keys, all in one key-value store. A separate entry names the ring's newest slot; RememberGood
 * moves it forward and GoodTexts walks backwards from it.
 */
#include "core/save/SaveHistory.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include "platform/KeyValueStore.h"

namespace nw {

namespace {

std::string GoodKey(int slot) {
    return fmt::format("{}{}", SaveHistory::Good_Key_Prefix, slot);
}

// A missing or out-of-range number reads as -1, meaning an empty history, and the next good save
// then goes to slot 0.
int NewestSlot(const KeyValueStore& store) {
    const int slot = store.GetInt(SaveHistory::Newest_Good_Key, -1);
    return slot >= 0 && slot < SaveHistory::Good_Count ? slot : -1;
}

}  // namespace

void SaveHistory::RememberGood(const std::string& text) {
    const int newest = NewestSlot(store_);
    if (newest >= 0 && store_.GetString(GoodKey(newest)) == text) return;
    // The slot after the newest is the oldest: with three slots, 2 wraps to 0.
    const int slot = (newest + 1) % Good_Count;
    store_.SetString(GoodKey(slot), text);
    store_.SetInt(Newest_Good_Key, slot);
}

std::vector<std::string> SaveHistory::GoodTexts() const {
    std::vector<std::string> texts;
    const int newest = NewestSlot(store_);
    if (newest < 0) return texts;
    for (int age = 0; age < Good_Count; ++age) {
        // Adding Good_Count keeps the left side of % from going negative: newest 0 at age 1 gives
        // slot 2.
        const std::string key = GoodKey((newest - age + Good_Count) % Good_Count);
        if (store_.HasKey(key)) texts.push_back(store_.GetString(key));
    }
    return texts;
}

std::string SaveHistory::KeepUnreadable(const std::string& text, std::chrono::system_clock::time_point now) {
    std::vector<std::string> keys = store_.KeysWithPrefix(Backup_Key_Prefix);
    for (const std::string& key : keys) {
        if (store_.GetString(key) == text) return key;
    }
    // UTC stamps sort by time, so the oldest backup has the smallest key.
    const std::string stamp = fmt::format("{:%Y%m%d-%H%M%S}", std::chrono::floor<std::chrono::seconds>(now));
    std::string key = fmt::format("{}{}", Backup_Key_Prefix, stamp);
    // A second text within the same second gets the suffix _2, then _3, instead of overwriting the
    // first.
    for (int n = 2; store_.HasKey(key); ++n) key = fmt::format("{}{}_{}", Backup_Key_Prefix, stamp, n);
    store_.SetString(key, text);

    keys = store_.KeysWithPrefix(Backup_Key_Prefix);
    std::size_t bytes = 0;
    for (const std::string& kept : keys) bytes += store_.GetString(kept).size();
    std::size_t remaining = keys.size();
    for (const std::string& old : keys) {
        if (remaining <= 1 || (remaining <= Max_Backups && bytes <= Max_Backup_Bytes)) break;
        // The new backup is skipped by key and not by position, since a clock that was set back
        // can make it sort first.
        if (old == key) continue;
        bytes -= store_.GetString(old).size();
        store_.DeleteKey(old);
        --remaining;
    }
    return key;
}

}  // namespace nw
