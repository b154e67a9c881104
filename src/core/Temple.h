#pragma once

#include "core/base/Singleton.h"
#include "platform/Ref.h"
#include "platform/ViewFacing.h"

namespace nw {

class GameObject;
class TextLabel;
class TutorialManager;

/// The temple of the main scene: tapped, it opens the perk screen where prestige points are spent and
/// the run is ended. It answers taps only once the introduction is over.
class Temple : public Singleton<Temple> {
    NW_COMPONENT(Temple)
public:
    /// The floating button over the temple; shown while the temple answers taps.
    Ref<GameObject> button;
    /// The points an ascension now would grant, on the button.
    Ref<TextLabel> pointsText;
    Ref<TutorialManager> tutorialManager;
    bool active = false;

    void OpenPerksManager();
    void ToggleActive(bool value);

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTapDown() override;

private:
    /// Over when its last step is done, or when the scene has no tutorial to play.
    bool IntroductionOver() const;
    bool PerksScreenOpen() const;
    Task ActivateAfterIntroduction();

    ViewFacing facing;
    float shownPoints = -1.0f;
};

}  // namespace nw
