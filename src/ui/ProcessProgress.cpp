/*
 * On each fixed step, reads the work spot and shows or hides the clock to match, turning a shown
 * clock through its ViewFacing helper and setting the fill from the spot's progress.
 */
#include "ProcessProgress.h"

#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "production/WorkSpot.h"

namespace nw {

void ProcessProgress::VisitFields(FieldVisitor& v) {
    v("clock", clock);
    v("fill", fill);
    v("mySpot", mySpot);
    v("group", group);
}

void ProcessProgress::FixedUpdate() {
    GameObject* shown = clock.Get();
    if (shown == nullptr) return;
    const WorkSpot* spot = mySpot.Get();
    // A missing spot counts as idle, so the clock disappears instead of freezing at its last fill.
    if (spot == nullptr || !spot->isWorking()) {
        if (shown->ActiveSelf()) shown->SetActive(false);
        return;
    }
    if (!shown->ActiveSelf()) shown->SetActive(true);
    facing.Face(shown->GetTransform());
    if (Image* image = fill.Get()) image->SetFillAmount(spot->workProgress);
}

}  // namespace nw
