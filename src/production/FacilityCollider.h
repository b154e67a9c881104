#pragma once

#include "platform/Component.h"
#include "platform/FieldVisitor.h"
#include "platform/Ref.h"

namespace nw {

class Facility;
class GameObject;

/// The tappable collider of a facility. A tap on it focuses the facility (or, once focused, boosts its
/// area); focusing lights the ground marker, centres the camera and turns the upgrade list to the
/// facility's page.
class FacilityCollider : public Component {
    NW_COMPONENT(FacilityCollider)
public:
    /// The facility it stands for; the one on this object when empty.
    Ref<Facility> facility;
    /// The ground marker shown while the facility is focused.
    Ref<GameObject> selectedFaciliyFx;
    bool isFocus = false;

    /// Focuses the facility unless the tutorial waits for another kind; `zoomIn` changes nothing.
    void Focus(bool centerCamera, bool zoomIn);
    void UnFocus();
    /// Shows or hides the marker without changing the focus.
    void ShowSelectedFx(bool active);

    void OnTap() override;
    void VisitFields(FieldVisitor& v) override;

private:
    Facility* TheFacility() const;
};

}  // namespace nw
