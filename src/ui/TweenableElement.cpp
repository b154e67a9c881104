/*
 * Hands the element's references and its rotation to a field visitor, each under its own member
 * name.
 */
#include "TweenableElement.h"

#include "platform/FieldVisitor.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/TextLabel.h"

namespace nw {

void TweenableElement::VisitFields(FieldVisitor& v) {
    v("trans", trans);
    v("image", image);
    v("textMeshPro", textMeshPro);
    v("rotation", rotation);
}

}  // namespace nw
