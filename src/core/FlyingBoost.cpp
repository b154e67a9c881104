/*
 * Carries one boost offer through the view until it is tapped or its flight ends. Setup stores the
 * offer and writes its label, then StartAnim sends the object along its waypoints. The end of the
 * path destroys it; a tap first passes the offer to the popup and destroys it early.
 */
#include "FlyingBoost.h"

#include <fmt/core.h>

#include "core/base/SavedGame.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Haptics.h"
#include "platform/TextLabel.h"
#include "platform/Transform.h"
#include "platform/Tweens.h"
#include "ui/FlyingBoostPopup.h"

namespace nw {

void FlyingBoost::VisitFields(FieldVisitor& v) {
    v("flyingBoostData", flyingBoostData);
    v("multiplier", multiplier);
    v("waypoints", waypoints, {.maxLength = 32});
    v("canvas", canvas);
    v("button", button);
}

void FlyingBoost::Awake() {
    if (Button* tap = button.Get()) tapped = tap->onClick.Subscribe(*this, [this] { OnCLick(); });
}

void FlyingBoost::OnDestroy() {
    // Ends both ways back into this object, the tap and the tween, before it goes.
    tapped.Reset();
    GetEngine().System<Tweens>().KillTweensOf(&GetTransform());
}

void FlyingBoost::Setup(const FlyingBoostData& offer) {
    flyingBoostData = offer;
    if (TextLabel* label = multiplier.Get()) label->text = fmt::format("{}x", offer.multiplier);
}

void FlyingBoost::StartAnim() {
    // Without a path no tween would remove the object at its end, so it is removed at once.
    if (waypoints.empty()) {
        GetEngine().Destroy(GetGameObject());
        return;
    }
    std::vector<Vector3> points;
    points.reserve(waypoints.size());
    const Vector3 start = GetTransform().LocalPosition();
    // From a start at x 5, offsets of 1 and 3 give points at 6 and 8: each is measured from the
    // start, not from the point before.
    for (const Vector3& waypoint : waypoints) points.push_back(start + waypoint);
    GetEngine()
        .System<Tweens>()
        .DOLocalPath(GetTransform(), std::move(points), Speed(), PathType::CatmullRom, 10)
        .SetEase(Ease::Linear)
        .SetLookAt(0.1f)
        .SetLink(*this)
        .OnComplete([this] { GetEngine().Destroy(GetGameObject()); });
}

void FlyingBoost::LateUpdate() {
    Transform* face = canvas.Get();
    const Camera* camera = Camera::Main(GetEngine());
    if (face != nullptr && camera != nullptr) face->SetRotation(camera->GetTransform().Rotation());
}

void FlyingBoost::OnCLick() {
    if (FlyingBoostPopup* popup = FlyingBoostPopup::Instance()) popup->Show(flyingBoostData);
    GetEngine().Destroy(GetGameObject());
    if (SavedGame::HapticsOn()) GetEngine().GetHaptics().Pulse(HapticType::MediumImpact);
}

}  // namespace nw
