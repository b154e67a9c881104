#include "CanvasManager.h"

#include "core/base/ConsumableManager.h"

namespace nw {

void CanvasManager::Awake() {
    // Laundered money floats up like any other gain.
    cleanedSubscription =
        ConsumableManager::OnMoneyCleaned.Subscribe([this](double amount) { ShowFeedbackText(amount); });
}

void CanvasManager::OnDestroy() {
    cleanedSubscription.Reset();
    Singleton::OnDestroy();
}

}  // namespace nw
