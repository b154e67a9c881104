/*
 * Keeps each analytics event in memory and writes it to the debug log. The level-based call
 * translates its event type to a progression status and then goes through the progression method,
 * so such an event is stored once, with the level number as its second name.
 */
#include "AnalyticsManager.h"

#include <fmt/core.h>

#include "platform/Debug.h"

namespace nw {

void AnalyticsManager::FireDesignAnalyticsEvent(const std::string& eventName, float value) {
    sent.push_back({"design", eventName, {}, value, ProgressionStatus::Undefined});
    Debug::Log(fmt::format("Design event: {} {}", eventName, value));
}

void AnalyticsManager::FireProgressionAnalyticsEvent(ProgressionStatus status, const std::string& eventName,
                                                     const std::string& progression02, int score) {
    sent.push_back({"progression", eventName, progression02, static_cast<double>(score), status});
    Debug::Log(fmt::format("Progression event: {} {} {} {}", static_cast<int>(status), eventName,
                           progression02, score));
}

void AnalyticsManager::FireOrcaAnalyticsEvent(AnalyticType type, int levelID, const std::string& eventName,
                                              int eventValue) {
    ProgressionStatus status;
    // The two enums number their members differently (Start is 0 in one and 1 in the other), so a
    // cast would give the wrong status. Retry has no counterpart and goes out as Undefined.
    switch (type) {
        case AnalyticType::Start:
            status = ProgressionStatus::Start;
            break;
        case AnalyticType::Complete:
            status = ProgressionStatus::Complete;
            break;
        case AnalyticType::Fail:
            status = ProgressionStatus::Fail;
            break;
        case AnalyticType::Retry:
            status = ProgressionStatus::Undefined;
            break;
        // A number outside the enum sends nothing.
        default:
            return;
    }
    FireProgressionAnalyticsEvent(status, eventName, std::to_string(levelID), eventValue);
}

}  // namespace nw
