/*
 * Colours a level bar in two passes: the slices are first reset, to light at the maximum and dark
 * otherwise, then the leading ones are lit for the level.
 */
#include "BarController.h"

#include <cmath>

#include "platform/FieldVisitor.h"
#include "platform/Image.h"

namespace nw {

void BarController::VisitFields(FieldVisitor& v) {
    v("slices", slices, {.maxLength = 64});
    v("lightColor", lightColor);
    v("darktColor", darktColor);
}

void BarController::LightBarSlices(float level, bool max) {
    for (const Ref<Image>& slice : slices) {
        if (Image* image = slice.Get()) image->color = max ? lightColor : darktColor;
    }
    if (max) return;
    // A level that is not a usable count lights nothing rather than converting garbage.
    const double whole = std::isfinite(level) && level > 0.0f ? std::floor(static_cast<double>(level)) : 0.0;
    // Level 7 lights two slices, and level 5 or 10 lights none because a new block starts there.
    const auto lit = static_cast<std::size_t>(std::fmod(whole, 5.0));
    for (std::size_t i = 0; i < lit && i < slices.size(); ++i) {
        if (Image* image = slices[i].Get()) image->color = lightColor;
    }
}

}  // namespace nw
