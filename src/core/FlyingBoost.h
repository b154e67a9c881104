#pragma once

#include <vector>

#include "core/base/PlayerData.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace nw {

class Button;
class TextLabel;
class Transform;

/// A boost offer flying across the view; tapping it opens the boost popup.
class FlyingBoost : public Component {
    NW_COMPONENT(FlyingBoost)
public:
    FlyingBoostData flyingBoostData;
    Ref<TextLabel> multiplier;
    /// The flight's turns, as offsets from where it starts in its parent's space, so one template
    /// flies from any spawn point.
    std::vector<Vector3> waypoints;
    /// The label's canvas, kept facing the camera while the object turns along its path.
    Ref<Transform> canvas;
    Ref<Button> button;

    void Setup(const FlyingBoostData& offer);
    void StartAnim();
    void OnCLick();
    /// Seconds the flight takes: one more than it has waypoints.
    float Speed() const { return static_cast<float>(waypoints.size()) + 1.0f; }

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    Subscription tapped;
};

}  // namespace nw
