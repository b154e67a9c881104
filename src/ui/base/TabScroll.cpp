/*
 * Gives a field visitor a tab's scroll list and page container by name; `hasSetup` is not visited.
 */
#include "TabScroll.h"

#include "platform/RectTransform.h"
#include "platform/ScrollSnap.h"

namespace nw {

void TabScroll::VisitFields(FieldVisitor& v) {
    v("scrollSnap", scrollSnap);
    v("content", content);
}

}  // namespace nw
