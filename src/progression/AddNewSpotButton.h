#pragma once

#include <memory>

#include "base/FacilityUpgradeViews.h"
#include "platform/Event.h"
#include "platform/FieldVisitor.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/ViewFacing.h"

namespace nw {

class Button;
class Facility;
class Image;
class TextLabel;
class WorkSpotsValues;

/// The in-world button that floats over a facility's next empty spot, shows its price and buys it.
/// It hides for good once every spot is bought.
class AddNewSpotButton : public SpotPurchaseButton {
    NW_COMPONENT(AddNewSpotButton)
public:
    /// Handed to the facility's price question; the game's own table when empty.
    std::shared_ptr<WorkSpotsValues> spotValueSO;
    Ref<Button> button;
    Ref<TextLabel> text;
    Ref<Image> bg;
    Ref<Image> point;
    Color enableColor{0.30f, 0.75f, 0.35f, 1.0f};
    Color disableColor{0.55f, 0.55f, 0.55f, 1.0f};
    /// Where the button floats above the spot it sells.
    Vector3 offset{0.0f, 2.2f, 0.0f};

    void Setup(Facility& facility) override;
    /// Colours the button by whether the coins cover the spot, and rewrites its price.
    void CheckButtons();
    void On_Click();

    int WorkerIndex() const { return workerIndex; }
    bool IsFull() const { return isFull; }
    /// The price of the spot on offer.
    int SpotPrice() const;

    void Awake() override;
    void FixedUpdate() override;
    void VisitFields(FieldVisitor& v) override;

private:
    void EnableAddButton();
    void DisableAddButton();
    void MoveToSpot();
    /// A spot bought but still opening (a spawner's camera move) must not be sold twice.
    bool IsSpotPending() const;

    Ref<Facility> myFacility;
    int workerIndex = 0;
    bool isFull = false;
    Subscription clicked;
    ViewFacing facing;
};

}  // namespace nw
