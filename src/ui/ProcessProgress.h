#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ViewFacing.h"

namespace nw {

class CanvasGroup;
class GameObject;
class Image;
class WorkSpot;

/// The clock over a working spot: shown while the spot works, filled by its progress.
class ProcessProgress : public Component {
    NW_COMPONENT(ProcessProgress)
public:
    void VisitFields(FieldVisitor& v) override;
    void FixedUpdate() override;

private:
    Ref<GameObject> clock;
    Ref<Image> fill;
    Ref<WorkSpot> mySpot;
    Ref<CanvasGroup> group;
    ViewFacing facing;
};

}  // namespace nw
