#pragma once

#include "platform/Component.h"
#include "platform/FieldVisitor.h"
#include "platform/Ref.h"

namespace nw {

class Facility;

/// Opens a facility's upgrade screen when its collider is tapped. A stand-in until the area tab bar
/// focuses facilities; sits beside the facility's collider.
class FacilityTapToOpen : public Component {
    NW_COMPONENT(FacilityTapToOpen)
public:
    /// The facility whose screen opens; the one on this object when empty.
    Ref<Facility> facility;

    void OnTap() override;
    void VisitFields(FieldVisitor& v) override;
};

}  // namespace nw
