#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace nw {

class GameObject;
class ResourceHolder;
class Worker;

/// Shows `load` (a child object, such as a crate in a worker's hands) while the nearest resource
/// holder on this object's parent chain carries a resource, or is a worker on its way to deliver its
/// work, and hides it otherwise.
class CarriedLoadVisual : public Component {
    NW_COMPONENT(CarriedLoadVisual)
public:
    Ref<GameObject> load;

    void Start() override;
    void LateUpdate() override;
    void VisitFields(FieldVisitor& v) override;

private:
    void Show(bool carrying);
    bool Carrying() const;

    Ref<ResourceHolder> holder;
    bool holderIsWorker = false;  // told once, so no cast runs per frame
    bool shown = false;
};

}  // namespace nw
