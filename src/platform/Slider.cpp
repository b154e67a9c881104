#include "Slider.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "Debug.h"
#include "FieldVisitor.h"
#include "GameObject.h"

namespace nw {

void Slider::VisitFields(FieldVisitor& v) {
    v("minValue", minValue);
    v("maxValue", maxValue);
    v("wholeNumbers", wholeNumbers);
    v("fillRect", fillRect);
    // After the bounds, so that a scene's value is clamped by the scene's bounds.
    float value = value_;
    v("value", value);
    if (value != value_) SetValueWithoutNotify(value);
}

void Slider::Awake() {
    // The bounds, and the fill's own fields, may have been read after the value.
    Assign(value_);
}

bool Slider::Assign(float value) {
    if (std::isnan(value)) {
        Debug::LogWarning(
            fmt::format("Slider on '{}': value is not a number; using the minimum", GetGameObject().name));
        value = minValue;
    }
    const float low = std::min(minValue, maxValue);
    const float high = std::max(minValue, maxValue);
    if (wholeNumbers) value = std::round(value);
    value = std::clamp(value, low, high);
    const bool changed = value != value_;
    value_ = value;
    UpdateFill();
    return changed;
}

void Slider::SetValue(float value) {
    if (Assign(value)) onValueChanged.Raise(value_);
}

void Slider::SetValueWithoutNotify(float value) {
    Assign(value);
}

float Slider::NormalizedValue() const {
    const float span = maxValue - minValue;
    if (!(std::abs(span) > 0.0f) || !std::isfinite(span)) return 0.0f;
    return std::clamp((value_ - minValue) / span, 0.0f, 1.0f);
}

void Slider::UpdateFill() {
    if (RectTransform* fill = fillRect.Get()) fill->anchorMax.x = NormalizedValue();
}

}  // namespace nw
