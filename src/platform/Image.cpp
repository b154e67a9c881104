/*
 * Guards the fill amount of an image so that it stays a number from 0 to 1, whether set by a call
 * or through a field visitor.
 */
#include "Image.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "Debug.h"
#include "FieldVisitor.h"
#include "GameObject.h"

namespace nw {

void Image::SetFillAmount(float amount) {
    // Checked first because std::clamp would return NaN unchanged.
    if (std::isnan(amount)) {
        Debug::LogWarning(
            fmt::format("Image on '{}': fill amount is not a number; using 0", GetGameObject().name));
        amount = 0.0f;
    }
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

void Image::VisitFields(FieldVisitor& v) {
    v("color", color);
    v("sprite", sprite);
    v("type", type);
    v("fillMethod", fillMethod);
    v("fillOrigin", fillOrigin, {.min = 0.0, .max = 3.0});
    // The visitor works on a copy so that a changed value passes through SetFillAmount.
    float amount = fillAmount_;
    v("fillAmount", amount, {.min = 0.0, .max = 1.0});
    if (amount != fillAmount_) SetFillAmount(amount);
    v("raycastTarget", raycastTarget);
}

}  // namespace nw
