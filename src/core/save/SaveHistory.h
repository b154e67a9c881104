#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace nw {

class KeyValueStore;

/// The copies of the saved record kept next to it in the store: the last good saves (records that were
/// read back successfully), and the unreadable texts kept for inspection.
class SaveHistory {
public:
    static constexpr int Good_Count = 3;
    /// Followed by the slot number, 0 to Good_Count - 1.
    static constexpr std::string_view Good_Key_Prefix = "Save_Data_Good_";
    /// The slot of the newest good save.
    static constexpr std::string_view Newest_Good_Key = "Save_Data_Newest_Good";
    /// Prefix of the keys that keep save texts that could not be read.
    static constexpr std::string_view Backup_Key_Prefix = "Save_Data_Unreadable_";
    static constexpr std::size_t Max_Backups = 3;
    static constexpr std::size_t Max_Backup_Bytes = 32u << 20;

    explicit SaveHistory(KeyValueStore& store) : store_(store) {}

    /// Makes `text` the newest good save, over the oldest one, unless it already is the newest.
    /// Staged only: it reaches the disk with the next flush.
    void RememberGood(const std::string& text);
    /// The good saves, newest first.
    std::vector<std::string> GoodTexts() const;

    /// Keeps `text` under a new backup key named after `now` and returns that key; a text already kept
    /// is not kept again (its key is returned). The oldest backups go once there are more than
    /// Max_Backups or they hold more than Max_Backup_Bytes together; the newest always stays.
    std::string KeepUnreadable(const std::string& text, std::chrono::system_clock::time_point now);

private:
    KeyValueStore& store_;
};

}  // namespace nw
