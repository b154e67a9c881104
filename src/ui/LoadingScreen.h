#pragma once

#include <memory>
#include <vector>

#include "TweenableElement.h"
#include "platform/Component.h"
#include "platform/EngineValue.h"
#include "platform/Ref.h"

namespace nw {

class CanvasGroup;
class GameObject;
class Material;

/// Covers the reload of the game scene after an ascension. One copy lives on across scene loads; the
/// copy each reloaded scene brings along removes itself.
class LoadingScreen : public Component {
    NW_COMPONENT(LoadingScreen)
public:
    /// How long the built-up screen stays before the scene reloads under it.
    static constexpr double kHoldSeconds = 1.5;

    std::shared_ptr<Material> textureMaterial;
    Ref<CanvasGroup> canvasGroup;
    std::vector<TweenableElement> tweenableElements;
    Ref<GameObject> container;
    double waitTime = 0.05;

    /// The loading screen that lives on, or null before one woke.
    static LoadingScreen* Current() { return instance.Get().Get(); }
    /// Builds up, reloads the game scene, takes itself apart and opens the new run's welcome screen.
    void OpenAnimation();

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;

private:
    static constexpr EngineValue<LoadingScreen, "instance", Ref<LoadingScreen>> instance{};

    Task Sequence();
    Task CloseAnimation();
};

}  // namespace nw
