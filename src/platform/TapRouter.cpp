#include "TapRouter.h"

#include <algorithm>

#include "Camera.h"
#include "Collider.h"
#include "Engine.h"
#include "GameObject.h"
#include "Input.h"
#include "Physics.h"

namespace nw {

TapRouter::TapRouter(Engine& engine) : EngineSystem(engine) {
    // Systems run in creation order: the router must read the touches after Input has updated them.
    engine.System<Input>();
}

Collider* TapRouter::Pick(Vector2 screen) const {
    if (isOverUi && isOverUi(screen)) return nullptr;
    Engine& engine = GetEngine();
    Camera* camera = Camera::Main(engine);
    Physics* physics = engine.FindSystem<Physics>();
    if (camera == nullptr || physics == nullptr) return nullptr;
    RaycastHit hit;
    if (!physics->Raycast(camera->ScreenPointToRay(screen), hit, maxDistance, layerMask, includeTriggers))
        return nullptr;
    return hit.collider.Get();
}

void TapRouter::Notify(GameObject& object, void (Component::*hook)()) {
    // Held so that a handler that destroys or adds components cannot pull them from under the loop.
    const std::shared_ptr<GameObject> held = object.shared_from_this();
    const auto& components = held->Components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        const std::shared_ptr<Component> component = components[i];
        if (component->IsActiveAndEnabled()) ((*component).*hook)();
    }
}

void TapRouter::BeginFrame() {
    const Input& input = GetEngine().System<Input>();
    // A press whose finger is gone without an end (the input was reset) is forgotten.
    std::erase_if(presses_, [&input](const Press& press) {
        for (int i = 0; i < input.TouchCount(); ++i) {
            if (input.GetTouch(i).fingerId == press.fingerId) return false;
        }
        return true;
    });
    for (int i = 0; i < input.TouchCount(); ++i) {
        const Touch touch = input.GetTouch(i);
        if (touch.phase == TouchPhase::Began) {
            std::erase_if(presses_, [&touch](const Press& p) { return p.fingerId == touch.fingerId; });
            Collider* collider = Pick(touch.position);
            if (collider == nullptr) continue;
            presses_.push_back({touch.fingerId, Ref<Collider>(collider)});
            Notify(collider->GetGameObject(), &Component::OnTapDown);
        } else if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
            auto it = std::find_if(presses_.begin(), presses_.end(),
                                   [&touch](const Press& p) { return p.fingerId == touch.fingerId; });
            if (it == presses_.end()) continue;
            const Ref<Collider> pressed = it->collider;
            presses_.erase(it);
            if (touch.phase == TouchPhase::Canceled || !pressed) continue;
            Collider* collider = Pick(touch.position);
            if (collider != nullptr && pressed == collider)
                Notify(collider->GetGameObject(), &Component::OnTap);
        }
    }
}

}  // namespace nw
