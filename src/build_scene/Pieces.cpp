#include "Pieces.h"

#include "platform/Outline.h"
#include "ui/base/FeedbackText.h"

namespace nw {

void Pieces::VisitFields(FieldVisitor& v) {
    v("level", level, {.min = 1, .max = 64});
    v("isFilled", isFilled);
    v("isGrid", isGrid);
    v("rendererPiece", rendererPiece);
    v("collider", collider);
    v("rb", rb);
    v("outline", outline);
    v("feedbackText", feedbackText);
}

// Placeholder bodies until the build scene lands.
void Pieces::OnMove(Camera&) {}
void Pieces::OnRelease(Camera&) {}
void Pieces::OnMerge() {}
void Pieces::Awake() {}
void Pieces::Start() {}
void Pieces::OnDestroy() {}

}  // namespace nw
