#pragma once

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/RectTransform.h"
#include "platform/Ref.h"

namespace nw {

/// A value between two bounds, shown by a fill rect whose right edge follows it.
class Slider : public Component {
    NW_COMPONENT(Slider)
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    /// Its anchorMax.x is set to the normalized value.
    Ref<RectTransform> fillRect;
    Event<float> onValueChanged;

    float Value() const { return value_; }
    /// Clamps to the bounds (and rounds with wholeNumbers), moves the fill and reports a change.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    /// The value as 0..1 between the bounds; 0 when they are equal.
    float NormalizedValue() const;

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;

private:
    /// True when the value changed.
    bool Assign(float value);
    void UpdateFill();

    float value_ = 0.0f;
};

}  // namespace nw
