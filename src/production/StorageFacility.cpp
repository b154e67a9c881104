/*
 * Keeps a whole-number stock between 0 and the number of sockets and mirrors it in the sockets,
 * the label and the warning. Adding, removing and a worker's delivery end in SetAmount, which
 * writes currentAmount and then refreshes the display, so the limits hold for each of them.
 */
#include "StorageFacility.h"

#include <algorithm>
#include <cmath>

#include <fmt/core.h>

#include "BrokenMachine.h"
#include "Worker.h"
#include "core/base/NumberFormatter.h"
#include "platform/Debug.h"
#include "platform/GameObject.h"
#include "platform/TextLabel.h"

namespace nw {

void StorageFacility::VisitFields(FieldVisitor& v) {
    Facility::VisitFields(v);
    v("socketArray", socketArray, {.maxLength = 10000});
    v("fullStorageWarning", fullStorageWarning);
    v("amountText", amountText);
    v("initialAmount", initialAmount, {.min = 0});
}

void StorageFacility::Awake() {
    Facility::Awake();
    if (socketArray.empty()) {
        Debug::LogWarning(
            fmt::format("Storage '{}' has no sockets, so it can hold nothing.", GetGameObject().name));
    }
    AddToStorage(static_cast<float>(initialAmount));
    UpdateVisuals();
}

// The fraction is dropped, then the limits apply: with 10 sockets, 3.7 becomes 3, 12 becomes 10
// and -2 becomes 0.
void StorageFacility::SetAmount(double amount) {
    // The clamp keeps a huge value from overflowing the count.
    currentAmount =
        static_cast<int>(std::clamp(std::trunc(amount), 0.0, static_cast<double>(Max_Capacity())));
    UpdateVisuals();
    UpdateStorageWarning();
}

namespace {
// A NaN amount moves nothing.
double Units(float value) {
    // The sign is ignored, so adding -5 adds 5; the direction comes from the method called.
    return std::isnan(value) ? 0.0 : std::fabs(static_cast<double>(value));
}
}  // namespace

void StorageFacility::AddToStorage(float value) {
    SetAmount(static_cast<double>(currentAmount) + Units(value));
}

void StorageFacility::RemoveFromStorage(float value) {
    SetAmount(static_cast<double>(currentAmount) - Units(value));
}

bool StorageFacility::HasSpotReady(float value) {
    if (value == 0.0f) return Facility::HasSpotReady(value);
    // The whole load must fit: 8 stored of 10 has room for 2 but not for 3, though AddToStorage
    // would take the 3 and stop at 10.
    return static_cast<double>(currentAmount) + static_cast<double>(value) <= Max_Capacity();
}

void StorageFacility::OnFirstInDeliveryLine(Worker& firstInLine, Line& /*line*/) {
    AddToStorage(static_cast<float>(firstInLine.deliverAmount));
}

void StorageFacility::UpdateStorageWarning() {
    FullStorageWarning* warning = fullStorageWarning.Get();
    if (warning == nullptr) return;
    // With no sockets 0 >= 0 holds, so a storage without capacity warns as well.
    if (IsFull()) {
        warning->Show();
    } else {
        warning->Hide();
    }
}

void StorageFacility::UpdateVisuals() {
    // Only the sockets between the old and the new amount change.
    const int sockets = Max_Capacity();
    // A shownAmount of -1 means nothing has been drawn yet, so the first pass sets all the
    // sockets. Later, going from 3 to 5 turns on the sockets at index 3 and 4, and going back
    // turns off the same two.
    const int from = shownAmount < 0 ? 0 : std::min(shownAmount, currentAmount);
    const int to = shownAmount < 0 ? sockets : std::max(shownAmount, currentAmount);
    for (int i = from; i < std::min(to, sockets); ++i) {
        if (GameObject* socket = socketArray[static_cast<std::size_t>(i)].Get())
            socket->SetActive(i < currentAmount);
    }
    shownAmount = currentAmount;
    if (TextLabel* label = amountText.Get()) {
        label->text = fmt::format("{}/{}", NumberFormatter::Format(currentAmount, NumberFormat::Value),
                                  NumberFormatter::Format(sockets, NumberFormat::Value));
    }
}

}  // namespace nw
