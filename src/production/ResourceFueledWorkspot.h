#pragma once

#include "WorkSpot.h"

namespace nw {

class ResourceFueledFacility;

/// A spot of a fuelled facility: it works on the units the facility hands it and stores the output
/// itself, so it is ready again as soon as it has.
class ResourceFueledWorkspot : public WorkSpot {
    NW_COMPONENT(ResourceFueledWorkspot)
public:
    /// Ready whatever its figure does: the figure only plays along.
    bool IsReady() const override;
    void Receive(int amount) override;
    void FinishWork() override;
    void VisitFields(FieldVisitor& v) override;

private:
    ResourceFueledFacility* FueledFacility();

    /// The figure working at the spot.
    Ref<Animator> workerAnim;
    Ref<ResourceFueledFacility> fueledFacility;
};

}  // namespace nw
