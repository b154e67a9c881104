#include "MoneyLayers.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"

namespace nw {

float MoneyLayers::UpdateMoneyVisual(float amount, int capacity) {
    if (std::isnan(amount)) amount = 0.0f;
    // A stack with no room shows nothing and leaves the whole amount to the next one.
    const float fill = capacity > 0 ? std::clamp(amount / static_cast<float>(capacity), 0.0f, 1.0f) : 0.0f;
    currentCapacityPercentage = fill * 100.0f;
    const std::size_t count = moneyModels.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (GameObject* model = moneyModels[i].Get())
            model->SetActive(static_cast<float>(i) / static_cast<float>(count) < fill);
    }
    return std::clamp(amount - static_cast<float>(std::max(capacity, 0)), 0.0f, std::max(amount, 0.0f));
}

}  // namespace nw
