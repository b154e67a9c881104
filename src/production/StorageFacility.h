#pragma once

#include <vector>

#include "Facility.h"

namespace nw {

class FullStorageWarning;
class TextLabel;

/// A facility that stores units of a resource, one visible socket per unit it can hold.
class StorageFacility : public Facility {
    NW_COMPONENT(StorageFacility)
public:
    /// One visual per storable unit; its length is the capacity.
    std::vector<Ref<GameObject>> socketArray;
    Ref<FullStorageWarning> fullStorageWarning;
    Ref<TextLabel> amountText;
    int initialAmount = 0;

    int Current_Amount() const { return currentAmount; }
    int Max_Capacity() const { return static_cast<int>(socketArray.size()); }
    bool IsFull() const { return currentAmount >= Max_Capacity(); }

    // Overridable, in slot order.
    virtual void StorageBehaviour() {}
    /// Adds |value| units (the whole part), kept within 0..capacity.
    virtual void AddToStorage(float value);
    /// Takes |value| units out, kept within 0..capacity.
    virtual void RemoveFromStorage(float value);

    /// `value` 0 asks whether a spot is ready; any other value whether that many units fit.
    bool HasSpotReady(float value) override;
    /// The front worker's load goes into the storage; the worker leaves when it is collected.
    void OnFirstInDeliveryLine(Worker& firstInLine, Line& line) override;
    void UpdateStorageWarning();

    void Awake() override;
    void VisitFields(FieldVisitor& v) override;

protected:
    void SetAmount(double amount);
    void UpdateVisuals();

private:
    int currentAmount = 0;
    int shownAmount = -1;
};

}  // namespace nw
