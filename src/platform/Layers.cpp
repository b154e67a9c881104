/*
 * Turns layer names into layer numbers by searching a small fixed table, and combines those
 * numbers into bit masks.
 */
#include "Layers.h"

#include <array>
#include <initializer_list>
#include <string>
#include <utility>

#include "Debug.h"

namespace nw {

namespace {
constexpr std::array<std::pair<std::string_view, int>, 7> kLayers{{
    {"Default", 0},
    {"TransparentFX", 1},
    {"Ignore Raycast", 2},
    {"Water", 4},
    {"UI", 5},
    {"Floor0", 8},
    {"Floor1", 9},
}};
}  // namespace

int LayerFromName(std::string_view name) {
    for (const auto& [layerName, layer] : kLayers) {
        if (layerName == name) return layer;
    }
    Debug::LogWarning("Unknown layer \"" + std::string(name) + "\"; using Default.");
    return 0;
}

int LayerMaskOf(std::initializer_list<std::string_view> names) {
    int mask = 0;
    // An unknown name resolves to 0 and so sets bit 0. {"UI", "Floor1"} gives 1 << 5 | 1 << 9 =
    // 544.
    for (std::string_view name : names) mask |= 1 << LayerFromName(name);
    return mask;
}

}  // namespace nw
