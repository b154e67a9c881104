#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/ViewFacing.h"

namespace nw {

class CanvasGroup;
class GameObject;
class Image;

/// The marker over a broken spot that invites the tap that fixes it.
class BrokenMachine : public Component {
    NW_COMPONENT(BrokenMachine)
public:
    /// The spot broke: the marker fades in and pops up, and takes taps.
    void ShowBrokenMachineButton();
    /// The spot was fixed: the marker fades out and stops taking taps.
    void HideBrokenMachineButton();

    void Awake() override;
    void Update() override;
    void VisitFields(FieldVisitor& v) override;

private:
    Ref<GameObject> buttonObj;
    Ref<Image> button;
    Ref<CanvasGroup> group;
    bool shown = false;
    bool fading = false;
    ViewFacing facing;
};

/// The sign over a storage that is full.
class FullStorageWarning : public Component {
    NW_COMPONENT(FullStorageWarning)
public:
    void Show();
    void Hide();
    bool IsShown() const { return shown; }

    void Update() override;
    void VisitFields(FieldVisitor& v) override;

private:
    void Animate(float to);

    Ref<CanvasGroup> group;
    Ref<Image> image;
    Ref<GameObject> obj;
    bool shown = false;
    bool fading = false;
    ViewFacing facing;
};

}  // namespace nw
