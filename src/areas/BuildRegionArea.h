#pragma once

#include "BuildRegionBlocks.h"
#include "platform/Component.h"
#include "platform/FieldVisitor.h"
#include "platform/GameObject.h"
#include "platform/ParticleSystem.h"
#include "platform/Ref.h"

namespace nw {

/// One building's plot on the building site: the bare plot, the construction with its waiting blocks,
/// and the finished building, which rises into view once when it is completed.
class BuildRegionArea : public Component {
    NW_COMPONENT(BuildRegionArea)
public:
    /// Shown before the building is reached.
    Ref<GameObject> inactiveObject;
    /// Shown while the building is under construction.
    Ref<BuildRegionBlocks> onConstructionObject;
    /// The finished building. Shown in the scene from the start, so buildings already built at load
    /// stand without a reveal.
    Ref<GameObject> finalObject;
    /// Played as the finished building rises.
    Ref<ParticleSystem> enableParticle;
    bool wasTurnedOff = false;

    /// The building is not reached yet: the bare plot.
    void ResetVisual();
    /// The building is under construction, or built; built while its final object is hidden, it is
    /// revealed: the camera goes to it, then it grows out of the ground.
    void SetupVisual(bool built);
    /// The camera is on its way to show this building rising.
    bool IsRevealing() const { return revealing; }

    void VisitFields(FieldVisitor& v) override;

private:
    void Reveal();
    void Rise();

    bool revealing = false;
};

}  // namespace nw
