#include "TapToFinishWork.h"

#include "WorkSpot.h"
#include "Worker.h"
#include "camera_input/CameraController.h"
#include "camera_input/UIChecker.h"

namespace nw {

void TapToFinishWork::VisitFields(FieldVisitor& v) {
    v("workSpot", workSpot);
}

void TapToFinishWork::OnTap() {
    if (UIChecker::IsOverUI()) return;
    if (const CameraController* camera = CameraController::Instance();
        camera != nullptr && camera->IsBeingControlled()) {
        return;
    }
    WorkSpot* spot = workSpot.Get();
    if (spot == nullptr) return;
    // A spot whose worker is away has finished; restarting it would put that worker in two lines.
    if (spot->Work_Finished() && spot->worker) return;
    spot->FinishWork();
}

}  // namespace nw
