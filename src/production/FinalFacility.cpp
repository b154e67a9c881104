#include "FinalFacility.h"

#include "WorkSpot.h"

namespace nw {

void FinalFacility::VisitFields(FieldVisitor& v) {
    Facility::VisitFields(v);
    v("retrieveLine", retrieveLine);
}

void FinalFacility::AdvanceDeliveryLine() {
    if (DeliveryLine* line = retrieveLine.Get()) line->AdvanceLine();
}

void FinalFacility::EndAllWork() {
    for (const Ref<WorkSpot>& spot : workSpots) {
        if (spot) spot->FinishWork();
    }
}

}  // namespace nw
