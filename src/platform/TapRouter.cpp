#include "TapRouter.h"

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
        if (!component->IsActiveAndEnabled()) continue;
        Engine::HookScope scope(component->GetEngine(), component.get());
        ((*component).*hook)();
    }
}

void TapRouter::BeginFrame() {
    presses_.Update(
        GetEngine().System<Input>(), [this](Vector2 point) { return Pick(point); },
        [](Collider& collider) { Notify(collider.GetGameObject(), &Component::OnTapDown); },
        [](Collider& collider) { Notify(collider.GetGameObject(), &Component::OnTap); });
}

}  // namespace nw
