#pragma once

#include "Worker.h"

namespace nw {

class GameObject;

/// A client: brings a body from home on a cart, waits for the product and takes it home. The base
/// of the special and VIP clients, which replace its steps through the worker's hooks.
class SpawnWorker : public Worker {
    NW_COMPONENT(SpawnWorker)
public:
    /// What the client brings.
    Ref<GameObject> deliverObject;
    /// What it takes home.
    Ref<GameObject> retrieveObject;

    bool Delivered() const { return delivered; }

    void SetupCharacterVisual() override;
    void OnStartWalkingToLine(bool resetIndex) override;
    void OnStartIdleInLine(bool resetIndex) override;
    void OnStartReturnToWorkspot(bool resetIndex) override;
    void Carry(std::shared_ptr<Resource> resource) override;
    void OnDeliveryPoint() override;
    /// Back home and hidden: ready to bring the next one.
    void OnDisable() override;
    void VisitFields(FieldVisitor& v) override;

protected:
    bool delivered = false;
};

}  // namespace nw
