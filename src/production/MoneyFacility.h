#pragma once

#include <vector>

#include "StorageFacility.h"
#include "platform/Event.h"

namespace nw {

class MoneyLayers;

/// The treasury: a storage that mirrors the player's gold bars in stacks of money. Its spots' money
/// workers carry the gold to the smelter.
class MoneyFacility : public StorageFacility {
    NW_COMPONENT(MoneyFacility)
public:
    /// The stacks, filled in order.
    std::vector<Ref<MoneyLayers>> moneyLayers;

    /// What one money worker carries: the first spot's WorkerCapacity value.
    int MinimumAmount() const;
    /// The capacity shared out over the stacks that are shown.
    int IndividualMaxCapacity() const;

    void StorageBehaviour() override;
    void AddToStorage(float value) override;
    /// Shows the gold bars over the stacks.
    void UpdateMoneyLayers();
    void CheckLayers() {}

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void VisitFields(FieldVisitor& v) override;

private:
    Subscription incrementSubscription;
    Subscription consumeSubscription;
};

}  // namespace nw
