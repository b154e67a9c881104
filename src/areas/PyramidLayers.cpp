/*
 * Switches pyramid layers on from the bottom up to match a construction fraction: with four
 * layers, 0.5 shows layers 0 and 1.
 */
#include "PyramidLayers.h"

#include <fmt/core.h>

#include "platform/Debug.h"

namespace nw {

void PyramidLayers::UpdateLayers(float fraction) {
    Debug::Log(fmt::format("Percentage: {}", fraction));
    const float count = static_cast<float>(layerArray.size());
    for (std::size_t i = 0; i < layerArray.size(); ++i) {
        if (GameObject* layer = layerArray[i].Get())
            layer->SetActive(static_cast<float>(i) / count < fraction);
    }
}

}  // namespace nw
