#pragma once

#include "core/base/Singleton.h"
#include "platform/Ref.h"

namespace nw {

class Image;

/// The HUD's mark that shows while a mission reward waits.
class MissionNotification : public Singleton<MissionNotification> {
    NW_COMPONENT(MissionNotification)
public:
    void ToggleNotification(bool on);

    void VisitFields(FieldVisitor& v) override;

private:
    Ref<Image> icon;
};

}  // namespace nw
