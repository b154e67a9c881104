#include "UiEventSystem.h"

#include "Button.h"
#include "Engine.h"
#include "GameObject.h"
#include "Graphic.h"
#include "Input.h"
#include "TapRouter.h"

namespace nw {

UiEventSystem::UiEventSystem(Engine& engine) : EngineSystem(engine) {
    // Systems run in creation order: touches must be in place before this system reads them.
    engine.System<Input>();
    engine.System<TapRouter>().isOverUi = [this](Vector2 screen) { return IsPointerOverUi(screen); };
}

const std::vector<UiDrawItem>& UiEventSystem::Targets() {
    // Every touch of a frame tests against one list.
    const long long frame = GetEngine().Time().frameCount;
    if (frame != targetsFrame_) {
        targets_ = CollectUiRaycastTargets(GetEngine());
        targetsFrame_ = frame;
    }
    return targets_;
}

bool UiEventSystem::IsPointerOverUi(Vector2 screen) {
    const auto& targets = Targets();
    return std::any_of(targets.begin(), targets.end(), [screen](const UiDrawItem& item) {
        return item.Contains(screen) && item.Source() != nullptr;
    });
}

Graphic* UiEventSystem::RaycastTargetAt(Vector2 screen) {
    const auto& targets = Targets();
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        if (!it->Contains(screen)) continue;
        if (Graphic* graphic = it->Source()) return graphic;
    }
    return nullptr;
}

Button* UiEventSystem::ButtonAt(Vector2 screen) {
    const Graphic* target = RaycastTargetAt(screen);
    if (target == nullptr) return nullptr;
    for (const Transform* t = &target->GetTransform(); t != nullptr; t = t->Parent()) {
        for (Button* button : t->GetGameObject().GetComponents<Button>()) {
            if (button->IsActiveAndEnabled()) return button;
        }
    }
    return nullptr;
}

void UiEventSystem::BeginFrame() {
    presses_.Update(
        GetEngine().System<Input>(), [this](Vector2 point) { return ButtonAt(point); }, [](Button&) {},
        [](Button& button) {
            // Held: a click handler may destroy the button or its object.
            const std::shared_ptr<Component> held = button.shared_from_this();
            button.Click();
        });
}

}  // namespace nw
