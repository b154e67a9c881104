#pragma once

#include "Worker.h"

namespace nw {

class GameObject;

/// A client sent by a spawner: brings what it carries, waits for the product and takes it home.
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
    void OnDisable() override;
    void VisitFields(FieldVisitor& v) override;

protected:
    bool delivered = false;
};

}  // namespace nw
