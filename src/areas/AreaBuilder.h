#pragma once

#include <vector>

#include "AreaManager.h"
#include "platform/EngineValue.h"
#include "platform/FieldVisitor.h"
#include "platform/Ref.h"
#include "platform/Task.h"

namespace nw {

/// The area whose quarry and builders raise another area's pyramid. It wakes when its target starts
/// building, rests once enough blocks are delivered, and gives its place back when the target opens.
class AreaBuilder : public AreaManager {
    NW_COMPONENT(AreaBuilder)
public:
    /// The builder activated last, read by the save and the builder's upgrade button; kept by the
    /// engine, so each engine remembers its own.
    static constexpr EngineValue<AreaBuilder, "CurrentBuilder", Ref<AreaBuilder>> CurrentBuilder{};

    int blocksPerDeliver = 0;
    Ref<AreaManager> deliverBlocksArea;
    /// Integer parameter "Rock": as many working figures as the quarry has workers.
    Ref<Animator> builderAnim;
    /// Shown only while the builder is active.
    std::vector<Ref<GameObject>> visualObjects;
    /// The scenery that stands in the builder's place while it is not active.
    Ref<GameObject> regionToBeReplacedWith;
    /// Where the builder's upgrade button stands.
    Ref<Transform> builderPivot;

    virtual void Activate();
    virtual void Deactivate();
    virtual void Disable();
    void CheckAreaCompletion() override;

    /// The builder has no purchase icon of its own.
    void Start() override {}
    /// A builder worker's delivery counts into the area this builder raises.
    void BuilderDelivered() override;
    void VisitFields(FieldVisitor& v) override;

private:
    void StartVisualUpdate();
    Task VisualUpdate();
    Coroutine visualUpdate;
};

}  // namespace nw
