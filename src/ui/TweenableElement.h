#pragma once

#include "platform/Math.h"
#include "platform/Ref.h"

namespace nw {

class FieldVisitor;
class Image;
class RectTransform;
class TextLabel;

/// One part of a screen that builds itself up piece by piece: its transform springs open, its image
/// and its label fade in.
struct TweenableElement {
    Ref<RectTransform> trans;
    /// May be empty.
    Ref<Image> image;
    /// May be empty.
    Ref<TextLabel> textMeshPro;
    /// Kept for the designers' data; the animations bring their own angles.
    Vector3 rotation{0.0f};

    void VisitFields(FieldVisitor& v);
};

}  // namespace nw
