#include "BoostFeedback.h"

#include "core/base/NumberFormatter.h"
#include "platform/TextLabel.h"
#include "platform/Transform.h"

namespace nw {

void BoostFeedback::VisitFields(FieldVisitor& v) {
    v("durationTxt", durationTxt);
}

void BoostFeedback::Show(double seconds) {
    // Flat but visible: the label lies in the canvas plane.
    GetTransform().SetLocalScale(Vector3(1.0f, 1.0f, 0.0f));
    if (TextLabel* label = durationTxt.Get())
        label->text = NumberFormatter::Format(seconds, NumberFormat::Time);
}

void BoostFeedback::Hide() {
    GetTransform().SetLocalScale(Vector3(0.0f));
}

}  // namespace nw
