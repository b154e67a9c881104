#pragma once

#include "ResourceSpawnFacility.h"

namespace nw {

class StorageFacility;

/// Families waiting at a landing: each takes one body from the landing's storage into the chain, so
/// the chain runs by itself for as long as bodies arrive.
class LandingSpawnFacility : public ResourceSpawnFacility {
    NW_COMPONENT(LandingSpawnFacility)
public:
    /// Where the bodies wait; none sends nobody.
    Ref<StorageFacility> landing;

    void Awake() override;
    bool CanSpawn() const override;
    /// The first ready family leaves with one body.
    void EndIndividualWork() override;
    void VisitFields(FieldVisitor& v) override;
};

}  // namespace nw
