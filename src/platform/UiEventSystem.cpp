/*
 * Turns touches into button clicks and answers what part of the interface lies under a screen
 * point. Queries go through Targets, which collects the tappable items once per frame, and
 * ButtonAt builds on RaycastTargetAt. Each frame BeginFrame first drops presses that became drags,
 * then lets TouchPresses match the rest to buttons.
 */
#include "UiEventSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "Button.h"
#include "Canvas.h"
#include "Engine.h"
#include "GameObject.h"
#include "Graphic.h"
#include "Input.h"
#include "TapRouter.h"

namespace nw {

UiEventSystem::UiEventSystem(Engine& engine) : EngineSystem(engine) {
    // Systems run in creation order: touches must be in place before this system reads them.
    engine.System<Input>();
    // The callback captures this system by bare pointer, so the router must not call it once the
    // system is gone.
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
    // The list may be older than a graphic's destruction within the same frame, hence the check on
    // Source.
    return std::any_of(targets.begin(), targets.end(), [screen](const UiDrawItem& item) {
        return item.Contains(screen) && item.Source() != nullptr;
    });
}

Graphic* UiEventSystem::RaycastTargetAt(Vector2 screen) {
    const auto& targets = Targets();
    // Items run back to front, so the search goes backwards to meet the topmost first. A destroyed
    // graphic lets the one beneath it answer.
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        if (!it->Contains(screen)) continue;
        if (Graphic* graphic = it->Source()) return graphic;
    }
    return nullptr;
}

Button* UiEventSystem::ButtonAt(Vector2 screen) {
    const Graphic* target = RaycastTargetAt(screen);
    if (target == nullptr) return nullptr;
    // Only the topmost target's own ancestors are searched, so a plain panel blocks a button lying
    // behind it.
    for (const Transform* t = &target->GetTransform(); t != nullptr; t = t->Parent()) {
        for (Button* button : t->GetGameObject().GetComponents<Button>()) {
            if (button->IsActiveAndEnabled()) return button;
        }
    }
    return nullptr;
}

float UiEventSystem::DragThreshold() const {
    constexpr float kReferenceHeight = 960.0f;
    constexpr float kThresholdAtReference = 12.0f;
    const float height = Canvas::ScreenSize(GetEngine()).y;
    // A screen 1920 pixels tall gives 24 pixels and one 480 tall gives 6; a zero or non-finite
    // height falls back to 12.
    const float scale = std::isfinite(height) && height > 0.0f ? height / kReferenceHeight : 1.0f;
    return kThresholdAtReference * scale;
}

void UiEventSystem::ForgetDrags() {
    const Input& input = GetEngine().System<Input>();
    const float threshold = DragThreshold();
    std::erase_if(pressStarts_, [&input](const PressStart& start) {
        for (int i = 0; i < input.TouchCount(); ++i) {
            if (input.GetTouch(i).fingerId == start.fingerId) return false;
        }
        return true;
    });
    for (int i = 0; i < input.TouchCount(); ++i) {
        const Touch touch = input.GetTouch(i);
        auto start = std::find_if(pressStarts_.begin(), pressStarts_.end(),
                                  [&touch](const PressStart& s) { return s.fingerId == touch.fingerId; });
        if (touch.phase == TouchPhase::Began) {
            // A reused finger id starts afresh; the old start would measure travel from the
            // previous touch.
            if (start != pressStarts_.end()) pressStarts_.erase(start);
            pressStarts_.push_back({touch.fingerId, touch.position});
        } else if (start != pressStarts_.end() &&
                   glm::distance(touch.position, start->position) > threshold) {
            // The start stays recorded until the finger is gone, so travel is always measured from
            // where it went down.
            presses_.Forget(touch.fingerId);
        }
    }
}

void UiEventSystem::BeginFrame() {
    // Must precede Update, or a touch that crosses the threshold in the frame it ends could still
    // click.
    ForgetDrags();
    presses_.Update(
        GetEngine().System<Input>(), [this](Vector2 point) { return ButtonAt(point); }, [](Button&) {},
        [](Button& button) {
            // Held: a click handler may destroy the button or its object.
            const std::shared_ptr<Component> held = button.shared_from_this();
            button.Click();
        });
}

}  // namespace nw
