/*
 * Runs the queue of a counter that is ready only when the facility it delivers to is. An ordinary
 * client at the front of the deliver line hands its amount to a spot at once. A special client
 * starts a coroutine that waits for room in the elevator's line and then sets the client walking.
 */
#include "ResourceDeliveryFacility.h"

#include <fmt/core.h>

#include "Line.h"
#include "WorkSpot.h"
#include "Worker.h"
#include "platform/Debug.h"
#include "platform/GameObject.h"

namespace nw {

void ResourceDeliveryFacility::VisitFields(FieldVisitor& v) {
    Facility::VisitFields(v);
    v("elevatorFacility", elevatorFacility);
    v("model3", model3);
}

void ResourceDeliveryFacility::Awake() {
    Facility::Awake();
    if (!deliverFacility) {
        Debug::LogWarning(fmt::format(
            "ResourceDeliveryFacility '{}' has no facility to deliver to; its clients wait in line.",
            GetGameObject().name));
    }
}

bool ResourceDeliveryFacility::HasSpotReady(float value) {
    // A counter at the end of a chain has nowhere to send its work: never ready.
    Facility* next = deliverFacility.Get();
    return next != nullptr && next->HasSpotReady(value);
}

void ResourceDeliveryFacility::OnFirstInDeliveryLine(Worker& firstInLine, Line& line) {
    const bool special = firstInLine.IsSpecial();
    if (&line == deliverLine.Get() && !special) {
        // The counter frees itself before it lets its previous client go, so a spot is ready here.
        if (WorkSpot* counter = ChooseSpot()) counter->Receive(firstInLine.deliverAmount);
        return;
    }
    // Any line other than the special one falls back to the deliver line. The client sent on is
    // the one GetWorker returns, which may be null, and then no wait is started.
    Line* from = &line == specialDeliveryLine.Get() ? specialDeliveryLine.Get() : deliverLine.Get();
    Worker* client = from != nullptr ? from->GetWorker() : nullptr;
    if (client == nullptr) return;
    Debug::Log("Waiting for elevator");
    StartCoroutine(SendToElevator(Ref<Worker>(client)));
}

Task ResourceDeliveryFacility::SendToElevator(Ref<Worker> client) {
    if (!elevatorFacility) {
        Debug::LogWarning(
            fmt::format("ResourceDeliveryFacility '{}' has no elevator; its special clients walk on.",
                        GetGameObject().name));
    }
    while (true) {
        // Looked up again every frame, so an elevator or line that disappears during the wait ends
        // it instead of holding the client for ever.
        const ElevatorFacility* elevator = elevatorFacility.Get();
        const Line* queue = elevator != nullptr ? elevator->deliverLine.Get() : nullptr;
        if (queue == nullptr || !queue->IsFull()) break;
        co_await NextFrame{};
    }
    // The client is held by Ref across the frames; if it is gone by now, nobody is sent.
    if (Worker* walker = client.Get()) walker->ChangeState(Worker::WorkerState::WalkingToFacility, true);
}

void ResourceDeliveryFacility::ActiveModel(bool /*withEffect*/) {
    GameObject* first = model1.Get();
    if (first == nullptr) return;
    GameObject* second = model2.Get();
    GameObject* third = model3.Get();
    for (GameObject* model : {first, second, third}) {
        if (model != nullptr) model->SetActive(false);
    }
    const WorkSpot* spot = FirstWorkspot();
    const int level = spot != nullptr ? spot->GetUpgradeLevel() : 0;
    // Levels 0 to 4 show the first model, 5 to 9 the second, 10 and above the third. All were
    // hidden above, so a tier without a model shows none.
    GameObject* shown = level < 5 ? first : level < 10 ? second : third;
    if (shown != nullptr) shown->SetActive(true);
}

}  // namespace nw
