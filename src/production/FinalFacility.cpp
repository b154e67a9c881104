#include "FinalFacility.h"

#include "WorkSpot.h"

namespace nw {

void FinalFacility::VisitFields(FieldVisitor& v) {
    Facility::VisitFields(v);
    v("retrieveLine", retrieveLine);
}

void FinalFacility::Awake() {
    Facility::Awake();
    if (DeliveryLine* line = retrieveLine.Get()) line->AssignFacility(*this);
}

void FinalFacility::AdvanceDeliveryLine() {
    // Without a retrieve line nobody waits for a product; the deliver line's front has yet to deliver.
    if (DeliveryLine* line = retrieveLine.Get()) line->AdvanceLine();
}

void FinalFacility::EndAllWork() {
    for (const Ref<WorkSpot>& spot : workSpots) {
        if (spot) spot->FinishWork();
    }
}

}  // namespace nw
