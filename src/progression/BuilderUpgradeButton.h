#pragma once

#include "core/base/Singleton.h"
#include "platform/FieldVisitor.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/ViewFacing.h"

namespace nw {

class CanvasGroup;
class Transform;

/// The world-space button that floats over the builder area and opens its speed upgrade.
class BuilderUpgradeButton : public Singleton<BuilderUpgradeButton> {
    NW_COMPONENT(BuilderUpgradeButton)
public:
    /// The floating button, turned to face the camera.
    Ref<Transform> builderButton;
    Ref<CanvasGroup> group;
    /// Where the button floats above the builder area.
    Vector3 offset{0.0f, 3.0f, 0.0f};

    /// Moves the button over the current builder area, if there is one.
    void SetPosition();
    void ShowBuilderUpgrades();
    /// Invisible but still in the way of taps.
    void HideBuilderUpgrades();

    void FixedUpdate() override;
    void VisitFields(FieldVisitor& v) override;

private:
    ViewFacing facing;
};

}  // namespace nw
