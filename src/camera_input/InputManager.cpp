/*
 * Passes each finger that lands on a collider to the ITouchable found from the hit object upwards.
 * Awake stores and changes two settings of the shared Input system, and OnDestroy puts them back;
 * Update does the raycasts in between, for touches in their first phase alone.
 */
#include "InputManager.h"

#include "platform/Camera.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Physics.h"

namespace nw {

void InputManager::Awake() {
    Input& input = GetEngine().System<Input>();
    hadMouseFromTouches = input.simulateMouseWithTouches;
    hadMultiTouch = input.multiTouchEnabled;
    input.simulateMouseWithTouches = false;
    input.multiTouchEnabled = false;
}

void InputManager::OnDestroy() {
    // The input outlives the scene: the next one finds it as it was.
    if (Input* input = GetEngine().FindSystem<Input>()) {
        input->simulateMouseWithTouches = hadMouseFromTouches;
        input->multiTouchEnabled = hadMultiTouch;
    }
}

void InputManager::Update() {
    const Camera* camera = mainCamera ? mainCamera.Get() : Camera::Main(GetEngine());
    const Physics* physics = GetEngine().FindSystem<Physics>();
    if (camera == nullptr || physics == nullptr) return;
    const Input& input = GetEngine().System<Input>();
    // Every early way out of the loop body is a `continue`, so a finger that hits nothing does not
    // keep the others from being handled.
    for (int i = 0; i < input.TouchCount(); ++i) {
        const Touch touch = input.GetTouch(i);
        if (touch.phase != TouchPhase::Began) continue;
        RaycastHit hit;
        if (!physics->Raycast(camera->ScreenPointToRay(touch.position), hit)) continue;
        Collider* collider = hit.collider.Get();
        if (collider == nullptr) continue;
        GameObject& object = collider->GetGameObject();
        ITouchable* touchable = object.GetComponentInParent<ITouchable>();
        if (touchable == nullptr) continue;
        touchable->TouchBegan();
        const Transform* parent = object.GetTransform().Parent();
        // Logs the parent of the hit object, or the object itself at the root, which need not be
        // the ITouchable.
        Debug::Log(parent != nullptr ? parent->GetGameObject().name : object.name);
    }
}

}  // namespace nw
