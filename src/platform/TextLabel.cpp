/*
 * Lists the label's fields by name for a visitor, giving font size a minimum of 0.
 */
#include "TextLabel.h"

#include "FieldVisitor.h"

namespace nw {

void TextLabel::VisitFields(FieldVisitor& v) {
    v("text", text);
    v("fontSize", fontSize, {.min = 0.0});
    v("color", color);
    v("alignment", alignment);
    v("richText", richText);
    v("raycastTarget", raycastTarget);
}

}  // namespace nw
