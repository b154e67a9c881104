#pragma once

#include <string>
#include <vector>

#include "core/base/Singleton.h"
#include "platform/EnumNames.h"

namespace nw {

enum class AnalyticType { Start = 0, Complete = 1, Fail = 2, Retry = 3 };

template <>
struct EnumNames<AnalyticType> {
    static constexpr std::array<std::string_view, 4> names{"Start", "Complete", "Fail", "Retry"};
};

/// Status of a progression event as the game-analytics service knows it.
enum class ProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };

/// One event as sent, kept for inspection by tests and the headless report.
struct AnalyticsEvent {
    std::string kind;  // "design" or "progression"
    std::string name;
    std::string secondName;
    double value = 0.0;
    ProgressionStatus status = ProgressionStatus::Undefined;
};

/// The one entry point through which the game reports progress.
class AnalyticsManager : public Singleton<AnalyticsManager> {
    NW_COMPONENT(AnalyticsManager)
public:
    void FireDesignAnalyticsEvent(const std::string& eventName, float value);
    void FireProgressionAnalyticsEvent(ProgressionStatus status, const std::string& eventName,
                                       const std::string& progression02, int score);
    void FireOrcaAnalyticsEvent(AnalyticType type, int levelID, const std::string& eventName, int eventValue);

    const std::vector<AnalyticsEvent>& SentEvents() const { return sent; }

private:
    std::vector<AnalyticsEvent> sent;
};

}  // namespace nw
