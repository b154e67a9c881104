/*
 * Offers a facility's next spot for coins, from a button placed above that spot. Setup picks the
 * spot by index and places the button, CheckButtons keeps colour, price and index current, and
 * On_Click buys. These steps share workerIndex, the spot on offer, and isFull, which stops all
 * selling until EnableAddButton clears it. While a bought spot is still pending, nothing can be
 * bought and the index is left alone.
 */
#include "AddNewSpotButton.h"

#include "camera_input/CameraController.h"
#include "core/base/ConsumableManager.h"
#include "core/base/Economy.h"
#include "core/base/NumberFormatter.h"
#include "core/base/WorkSpotsValues.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/TextLabel.h"
#include "production/Facility.h"
#include "production/WorkSpot.h"

namespace nw {

namespace {

bool CameraControlled() {
    const CameraController* camera = CameraController::Instance();
    return camera != nullptr && camera->IsBeingControlled();
}

}  // namespace

void AddNewSpotButton::VisitFields(FieldVisitor& v) {
    v("spotValueSO", spotValueSO);
    v("button", button);
    v("text", text);
    v("bg", bg);
    v("point", point);
    v("enableColor", enableColor);
    v("disableColor", disableColor);
    v("offset", offset);
}

void AddNewSpotButton::Awake() {
    if (Button* target = button.Get()) clicked = target->onClick.Subscribe(*this, [this] { On_Click(); });
}

// The price follows workerIndex, so it changes as soon as the offer moves to another spot. Without
// a facility it is 0.
int AddNewSpotButton::SpotPrice() const {
    Facility* facility = myFacility.Get();
    if (facility == nullptr) return 0;
    const WorkSpotsValues* values = spotValueSO.get();
    if (values == nullptr) {
        const Economy* economy = Economy::Current();
        values = economy != nullptr ? economy->GetWorkSpotsValues() : nullptr;
    }
    return facility->GetWorkerSpotPrice(values, workerIndex);
}

bool AddNewSpotButton::IsSpotPending() const {
    const Facility* facility = myFacility.Get();
    return facility != nullptr && facility->PendingUnlocks() > 0;
}

// Workers fill the spots from index 0, so the worker count is also the index of the next empty
// one: with 3 workers the offer is spot 3. The facility is stored first because MoveToSpot and
// CheckButtons read it.
void AddNewSpotButton::Setup(Facility& facility) {
    myFacility = Ref<Facility>(&facility);
    if (facility.Is_Fully_Unlocked()) {
        DisableAddButton();
        return;
    }
    workerIndex = facility.Worker_Amount();
    MoveToSpot();
    EnableAddButton();
    CheckButtons();
}

// An index outside the list, or an empty entry in it, leaves the button where it was.
void AddNewSpotButton::MoveToSpot() {
    const Facility* facility = myFacility.Get();
    if (facility == nullptr || workerIndex < 0 ||
        static_cast<std::size_t>(workerIndex) >= facility->workSpots.size())
        return;
    if (const WorkSpot* spot = facility->workSpots[static_cast<std::size_t>(workerIndex)].Get())
        GetTransform().SetPosition(spot->GetTransform().Position() + offset);
}

void AddNewSpotButton::EnableAddButton() {
    if (!GetGameObject().ActiveSelf()) GetGameObject().SetActive(true);
    isFull = false;
}

void AddNewSpotButton::DisableAddButton() {
    GetGameObject().SetActive(false);
    isFull = true;
}

void AddNewSpotButton::CheckButtons() {
    // A spot bought elsewhere (the screen's lock panel) moves the offer on.
    Facility* facility = myFacility.Get();
    // Setup sets workerIndex to Worker_Amount before it calls back into CheckButtons, so the
    // nested call fails this test and goes on to paint. During a pending unlock the count may
    // differ from workerIndex, which already points past the bought spot, hence the IsSpotPending
    // test.
    if (facility != nullptr && !isFull && !IsSpotPending() && facility->Worker_Amount() != workerIndex) {
        Setup(*facility);
        return;
    }
    const ConsumableManager* money = ConsumableManager::Instance();
    const int price = SpotPrice();
    const bool affordable =
        !isFull && !IsSpotPending() && money != nullptr && money->silverCoin.HasEnough(price);
    const Color color = affordable ? Color(enableColor.r, enableColor.g, enableColor.b, 1.0f) : disableColor;
    if (Image* image = bg.Get()) image->color = color;
    if (Image* image = point.Get()) image->color = color;
    if (TextLabel* label = text.Get()) {
        const std::string shown = NumberFormatter::Format(price, NumberFormat::Value);
        if (label->text != shown) label->text = shown;
    }
}

void AddNewSpotButton::FixedUpdate() {
    facing.Face(GetTransform());
    // On_Click tests the camera again, since this flag is only refreshed on fixed steps.
    if (Button* target = button.Get()) target->interactable = !CameraControlled();
}

void AddNewSpotButton::On_Click() {
    Facility* facility = myFacility.Get();
    ConsumableManager* money = ConsumableManager::Instance();
    if (facility != nullptr && money != nullptr && !isFull && !IsSpotPending() && !CameraControlled() &&
        money->silverCoin.HasEnough(SpotPrice())) {
        facility->AddNewWorker(1);
        if (SpotUnlockScreen* screen = facility->facilityUpgradesScreen.Get()) screen->ActiveNextButton();
        // SpotPrice goes by workerIndex, so the coins are taken before the index moves on;
        // otherwise the next spot's price would be charged.
        money->silverCoin.Consume(SpotPrice());
        // Pending unlocks count as taken: 2 workers and 1 pending give index 3, the spot after the
        // one being opened.
        workerIndex = facility->Worker_Amount() + facility->PendingUnlocks();
        if (facility->Is_Fully_Unlocked() || workerIndex >= static_cast<int>(facility->workSpots.size())) {
            DisableAddButton();
            return;
        }
        MoveToSpot();
    }
    CheckButtons();
}

}  // namespace nw
