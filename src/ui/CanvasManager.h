#pragma once

#include "base/HeadsUpDisplay.h"
#include "core/base/Singleton.h"
#include "platform/Event.h"

namespace nw {

/// The heads-up display.
class CanvasManager : public Singleton<CanvasManager>, public HeadsUpDisplay {
    NW_COMPONENT(CanvasManager)
public:
    void ShowFeedbackText(double value) {
        lastFeedbackValue = value;
        ++feedbackTexts;
    }
    void UpdateBlocksText() { ++blockTextRefreshes; }
    void UpdateWorkerText() override { ++workerTextRefreshes; }
    int workerTextRefreshes = 0;

    double LastFeedbackValue() const { return lastFeedbackValue; }
    int FeedbackTexts() const { return feedbackTexts; }
    int BlockTextRefreshes() const { return blockTextRefreshes; }

    void Awake() override;
    void OnDestroy() override;

private:
    double lastFeedbackValue = 0.0;
    int feedbackTexts = 0;
    int blockTextRefreshes = 0;
    Subscription cleanedSubscription;
};

}  // namespace nw
