/*
 * Switches the icon image on or off as told; without an icon nothing happens.
 */
#include "MissionNotification.h"

#include "platform/Image.h"

namespace nw {

void MissionNotification::VisitFields(FieldVisitor& v) {
    v("icon", icon);
}

void MissionNotification::ToggleNotification(bool on) {
    if (Image* mark = icon.Get()) mark->SetEnabled(on);
}

}  // namespace nw
