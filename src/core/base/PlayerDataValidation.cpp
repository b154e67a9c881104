/*
 * Turns save text into a PlayerData with sound amounts, and applies the same checks to a record
 * already in memory. Both entry points run the two tables below through CheckAmount, which
 * corrects a value in place and reports it through Note. Only ReadPlayerData also fills in
 * first-start values.
 */
#include "core/base/PlayerDataValidation.h"

#include <cmath>
#include <limits>
#include <utility>

#include <fmt/format.h>

#include "platform/Debug.h"
#include "platform/JsonRecord.h"

namespace nw {

namespace {

// The member pointer picks the balance to check; the key only names it in messages.
struct Amount {
    std::string_view key;
    double PlayerData::*field;
    double firstStart;
};

// goldBars starts at 20 on a first start, not at the record's default.
constexpr Amount kAmounts[] = {
    {"silverCoins", &PlayerData::silverCoins, 335.0},
    {"goldBars", &PlayerData::goldBars, 20.0},
    {"diamond", &PlayerData::diamond, 0.0},
    {"totalMoneyEarned", &PlayerData::totalMoneyEarned, 0.0},
    {"prestigePoints", &PlayerData::prestigePoints, 0.0},
    {"prestigePointsInPreviousRun", &PlayerData::prestigePointsInPreviousRun, 0.0},
};

struct Statistic {
    std::string_view key;
    double PlayerStatistics::*field;
};

// Totals over the whole history; an older save without them starts them at 0 without a word.
constexpr Statistic kStatistics[] = {
    {"statistics.lifetimeMoneyEarned", &PlayerStatistics::lifetimeMoneyEarned},
    {"statistics.secondsPlayed", &PlayerStatistics::secondsPlayed},
    {"statistics.bestIncomePerMinute", &PlayerStatistics::bestIncomePerMinute},
    {"statistics.prestigePointsSpent", &PlayerStatistics::prestigePointsSpent},
};

// NaN compares unequal even to itself, so the marker has to be found with std::isnan.
constexpr double kUnread = std::numeric_limits<double>::quiet_NaN();

// Logs before storing, because the line is moved into the list and is no longer usable afterwards.
void Note(std::string_view source, std::string line, std::vector<std::string>* changes) {
    Debug::LogWarning(fmt::format("{}: {}", source, line));
    if (changes != nullptr) changes->push_back(std::move(line));
}

// Finiteness comes first: NaN would fail both comparisons and slip through, and infinity would be
// cut to Max_Amount instead of becoming 0. So -5 gives 0 and 1e301 gives 1e300.
void CheckAmount(std::string_view key, double& value, std::string_view source,
                 std::vector<std::string>* changes) {
    if (!std::isfinite(value)) {
        Note(source, fmt::format("{} is not a finite number; set to 0", key), changes);
        value = 0.0;
    } else if (value < 0.0) {
        Note(source, fmt::format("{} {} is negative; set to 0", key, value), changes);
        value = 0.0;
    } else if (value > Max_Amount) {
        Note(source, fmt::format("{} {} is beyond {}; cut to it", key, value, Max_Amount), changes);
        value = Max_Amount;
    }
}

void MakeStatisticsSound(PlayerStatistics& statistics, std::string_view source,
                         std::vector<std::string>* changes) {
    for (const Statistic& statistic : kStatistics) {
        CheckAmount(statistic.key, statistics.*statistic.field, source, changes);
    }
}

}  // namespace

bool ReadPlayerData(std::string_view text, std::string_view source, PlayerData& record,
                    std::vector<std::string>* changes) {
    // Everything is read into a separate record and moved over at the end, so a failed read leaves
    // the caller's record as it was.
    PlayerData parsed;
    // A field the reader leaves alone (absent, or of the wrong type) stays NaN, so the two read the same.
    for (const Amount& amount : kAmounts) parsed.*amount.field = kUnread;
    JsonReadOptions options;
    options.source = std::string(source);
    const JsonReadResult result = FromJsonText(text, parsed, options);
    if (!result.ok) return false;
    if (changes != nullptr) changes->insert(changes->end(), result.errors.begin(), result.errors.end());
    for (const Amount& amount : kAmounts) {
        double& value = parsed.*amount.field;
        // An infinite value is not NaN, so it skips the first-start value and CheckAmount sets it
        // to 0.
        if (std::isnan(value)) {
            Note(source, fmt::format("{} is missing or unreadable; set to {}", amount.key, amount.firstStart),
                 changes);
            value = amount.firstStart;
        }
        CheckAmount(amount.key, value, source, changes);
    }
    MakeStatisticsSound(parsed.statistics, source, changes);
    record = std::move(parsed);
    return true;
}

// Nothing is marked as unread here, so a NaN in silverCoins becomes 0, not 335.
void MakeAmountsSound(PlayerData& record, std::string_view source, std::vector<std::string>* changes) {
    for (const Amount& amount : kAmounts) CheckAmount(amount.key, record.*amount.field, source, changes);
    MakeStatisticsSound(record.statistics, source, changes);
}

}  // namespace nw
