/*
 * Works on units handed over by a fuelled facility and places the output itself. FinishWork sends
 * the output to the facility's storage, the saved blocks or the heap, clears it, and only then
 * reports the end of the cycle, on which the facility takes its input once more. The figure's
 * triggers follow the work and decide nothing.
 */
#include "ResourceFueledWorkspot.h"

#include <fmt/core.h>

#include "Facility.h"
#include "ResourceFueledFacility.h"
#include "ResourcePile.h"
#include "core/base/PlayerProgress.h"
#include "core/base/SavedGame.h"
#include "platform/Animator.h"
#include "platform/Debug.h"
#include "platform/GameObject.h"

namespace nw {

void ResourceFueledWorkspot::VisitFields(FieldVisitor& v) {
    WorkSpot::VisitFields(v);
    v("workerAnim", workerAnim);
}

ResourceFueledFacility* ResourceFueledWorkspot::FueledFacility() {
    // Looked up on the parent facility's object at first use and then kept; a lookup that finds
    // nothing is tried again on the next call.
    if (!fueledFacility) {
        const Facility* facility = parentFacility.Get();
        if (facility != nullptr)
            fueledFacility =
                Ref<ResourceFueledFacility>(facility->GetGameObject().GetComponent<ResourceFueledFacility>());
    }
    return fueledFacility.Get();
}

bool ResourceFueledWorkspot::IsReady() const {
    return Is_Available() && !Work_Finished();
}

void ResourceFueledWorkspot::Receive(int amount) {
    WorkSpot::Receive(amount);
    if (Animator* figure = workerAnim.Get()) figure->SetTrigger("Work");
}

void ResourceFueledWorkspot::FinishWork() {
    WorkSpot::FinishWork();
    ResourceFueledFacility* facility = FueledFacility();
    const int output = Resource_Amount();
    if (facility == nullptr) {
        Debug::LogWarning(
            fmt::format("Fuelled spot '{}' is not in a fuelled facility; its {} units are lost.",
                        GetGameObject().name, output));
    } else if (StorageFacility* storage = facility->deliverStorage.Get()) {
        storage->AddToStorage(static_cast<float>(output));
    } else if (SavedGame* save = SavedGame::Current()) {
        // Blocks past the cap go on the offcut heap, where a tap can still collect them.
        const PlayerProgress* progress = PlayerProgress::Current();
        const int held = progress != nullptr ? progress->Block_Amount() : 0;
        ResourcePile* pile = facility->resourcePile.Get();
        // The heap is used only when the cap is reached and a heap exists; without one, the output
        // goes to the save even at the cap.
        if (held < SavedGame::kMaxBlocksHeld || pile == nullptr) {
            save->AddBaseBlock(output);
        } else {
            pile->AddToPile(output);
        }
    }
    // The facility's OutputInProgress sums this amount over its spots. Left in place, units
    // already stored would still count as pending and take up room for the next cycle.
    SetResourceAmount(0);
    if (facility != nullptr) facility->OnWorkFinished();
    ShowFeedback(1.0f);
    if (Animator* figure = workerAnim.Get()) figure->SetTrigger("Idle");
    EndDelivery();
}

}  // namespace nw
