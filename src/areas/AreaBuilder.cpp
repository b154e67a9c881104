/*
 * Switches a builder area on and off and passes its deliveries to the area it raises. Activate
 * shows the builder and restores its workers, Deactivate puts it to rest, and Disable hands the
 * place back to the scenery. The figures at work follow the quarry's worker count through a short
 * task that is started again on activation and on each completion check.
 */
#include "AreaBuilder.h"

#include "core/base/SavedGame.h"
#include "platform/GameObject.h"

namespace nw {

void AreaBuilder::VisitFields(FieldVisitor& v) {
    AreaManager::VisitFields(v);
    v("blocksPerDeliver", blocksPerDeliver, {.min = 0, .max = 1000000});
    v("deliverBlocksArea", deliverBlocksArea);
    v("builderAnim", builderAnim);
    v("visualObjects", visualObjects, {.maxLength = 256});
    v("regionToBeReplacedWith", regionToBeReplacedWith);
    v("builderPivot", builderPivot);
}

void AreaBuilder::Activate() {
    for (const Ref<GameObject>& visual : visualObjects) {
        if (GameObject* object = visual.Get()) object->SetActive(true);
    }
    if (GameObject* socket = areaSocket.Get()) socket->SetActive(true);
    isUnlocked = true;
    if (GameObject* scenery = regionToBeReplacedWith.Get()) scenery->SetActive(false);
    if (Area* builderArea = area.Get()) {
        if (const SavedGame* save = SavedGame::Current()) builderArea->LoadFacilities(save->Player_Data().savedBuilderData);
    }
    // Comes after the objects are switched on and the workers loaded, because the update does
    // nothing while this object is inactive and reads the worker count.
    StartVisualUpdate();
    CurrentBuilder.Set(Ref<AreaBuilder>(this));
}

void AreaBuilder::Deactivate() {
    if (Animator* animator = builderAnim.Get()) animator->SetInteger("Rock", 0);
    if (Area* builderArea = area.Get()) builderArea->GetGameObject().SetActive(false);
}

void AreaBuilder::Disable() {
    for (const Ref<GameObject>& visual : visualObjects) {
        if (GameObject* object = visual.Get()) object->SetActive(false);
    }
    if (GameObject* scenery = regionToBeReplacedWith.Get()) scenery->SetActive(true);
    // Read before the flag is cleared below, so a builder that was not active, or a second call,
    // asks for no save.
    if (isUnlocked) {
        if (SavedGame* save = SavedGame::Current()) save->RequestSave();
    }
    isUnlocked = false;
    GetGameObject().SetActive(false);
}

void AreaBuilder::CheckAreaCompletion() {
    AreaManager::CheckAreaCompletion();
    StartVisualUpdate();
}

void AreaBuilder::BuilderDelivered() {
    if (AreaManager* target = deliverBlocksArea.Get()) target->DeliverBlocks();
}

void AreaBuilder::StartVisualUpdate() {
    if (!GetGameObject().ActiveInHierarchy()) return;
    // Drops an update still waiting, so several calls within one frame end in a single refresh.
    StopCoroutine(visualUpdate);
    visualUpdate = StartCoroutine(VisualUpdate());
}

Task AreaBuilder::VisualUpdate() {
    // Waits for the end of the frame, so the count includes changes made later in the same frame.
    co_await EndOfFrame{};
    Animator* animator = builderAnim.Get();
    const Area* builderArea = area.Get();
    // The empty check protects front(), which takes the first facility as the quarry.
    if (animator == nullptr || builderArea == nullptr || builderArea->facilities.empty()) co_return;
    if (const Facility* quarry = builderArea->facilities.front().Get()) animator->SetInteger("Rock", quarry->Worker_Amount());
}

}  // namespace nw
