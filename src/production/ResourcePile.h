#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/FieldVisitor.h"
#include "platform/Ref.h"

namespace nw {

class GameObject;
class ResourceFueledFacility;

/// A heap of finished pieces beside a fuelled facility, collected by a tap.
class ResourcePile : public Component {
    NW_COMPONENT(ResourcePile)
public:
    int Pile_Amount() const { return pileAmount; }
    void AssignFacility(ResourceFueledFacility& facility);
    void AddToPile(int amount);
    void CollectAll();
    void Awake() override;
    void OnTap() override;
    void VisitFields(FieldVisitor& v) override;

private:
    void RefreshVisual();

    std::vector<Ref<GameObject>> objects;
    Ref<ResourceFueledFacility> parentFacility;
    int pileAmount = 0;
};

}  // namespace nw
