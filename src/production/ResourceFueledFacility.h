#pragma once

#include "StorageFacility.h"

namespace nw {

class ResourcePile;

/// A facility whose spots turn units taken from a storage into output: units of another storage, or
/// building blocks when it has no output storage.
class ResourceFueledFacility : public Facility {
    NW_COMPONENT(ResourceFueledFacility)
public:
    /// Where each cycle's input is taken from.
    Ref<StorageFacility> resourceStorage;
    /// Where the output goes; none: the output becomes building blocks.
    Ref<StorageFacility> deliverStorage;
    /// The heap beside the facility where output that found no room waits for a tap; may be none.
    Ref<ResourcePile> resourcePile;
    /// Input units per cycle.
    int minAmount = 1;

    /// Seconds between two cycles: 3.5 over the global Speed value.
    float timeToGetResource() const;
    /// Any spot ready and room for the output of one more cycle.
    bool HasSpotReady(float value) override;
    /// A cycle ended: it takes its input once more.
    void OnWorkFinished();
    /// Output units of the cycles under way (received, not yet stored).
    int OutputInProgress() const;

    void Awake() override;
    void FixedUpdate() override;
    void VisitFields(FieldVisitor& v) override;

private:
    float counterToGetResource = 0.0f;
};

}  // namespace nw
