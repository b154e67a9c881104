#pragma once

#include <memory>
#include <vector>

#include "TweenableElement.h"
#include "core/base/Singleton.h"
#include "platform/Event.h"
#include "platform/Ref.h"

namespace nw {

class Button;
class CanvasGroup;
class GameObject;
class Material;
class TextLabel;

/// The welcome screen of a new run, opened as the loading screen finishes. While it is open the
/// tutorial does not start.
class ScreenAfterReset : public Singleton<ScreenAfterReset> {
    NW_COMPONENT(ScreenAfterReset)
public:
    /// How long the closed screen stays before the tutorial may start.
    static constexpr double kReleaseSeconds = 1.5;

    std::shared_ptr<Material> textureMaterial;
    Ref<CanvasGroup> canvasGroup;
    std::vector<TweenableElement> tweenableElements;
    Ref<GameObject> container;
    /// Closes the screen.
    Ref<Button> closeButton;
    /// The prestige points the ascension just granted.
    Ref<TextLabel> pointsText;
    double waitTime = 0.05;
    /// From the start of opening until every element has been taken apart.
    bool isOpen = false;

    void OpenAnimation();
    void CloseAnimation();

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

private:
    void SetOpen(bool open);
    Task CloseSequence();

    Subscription closeTapped;
    bool closing = false;
};

}  // namespace nw
