/*
 * Tests the pointer's position against the interface and keeps the last result. The static query
 * and Update both go through Check, so asking several times in a frame just repeats the test.
 */
#include "UIChecker.h"

#include <optional>

#include "platform/Input.h"
#include "platform/UiEventSystem.h"

namespace nw {

bool UIChecker::IsOverUI() {
    UIChecker* checker = Instance();
    return checker != nullptr && checker->Check();
}

bool UIChecker::Check() {
    Engine& engine = GetEngine();
    const Input* input = engine.FindSystem<Input>();
    if (input == nullptr) return isOverUI;
    std::optional<Vector2> pointer;
    if (input->TouchCount() > 0) {
        // Touches are looked at first, so the mouse position is ignored while a finger is present.
        pointer = input->GetTouch(0).position;
    } else if (input->GetMouseButton(0) || input->GetMouseButtonUp(0)) {
        pointer = input->MousePosition();
    }
    if (!pointer) return isOverUI;
    // No interface system means nothing on screen takes taps.
    UiEventSystem* ui = engine.FindSystem<UiEventSystem>();
    isOverUI = ui != nullptr && ui->IsPointerOverUi(*pointer);
    return isOverUI;
}

}  // namespace nw
