#pragma once

#include "platform/Asset.h"

namespace nw {

/// A kind of harvestable (a palm): how much it takes to fell and what it gives.
class HarvestableSO : public Asset {
    NW_ASSET(HarvestableSO)
public:
    /// Health of a fresh tree.
    float harvestHealth = 5.0f;
    /// Units put into the starter storage per felled tree; the whole part is used.
    float harvestResourceDrop = 1.0f;

    void VisitFields(FieldVisitor& v) override {
        v("harvestHealth", harvestHealth);
        v("harvestResourceDrop", harvestResourceDrop);
    }
};

/// A harvesting worker's designer record; nothing in the game reads it.
class DragWorkerSO : public Asset {
    NW_ASSET(DragWorkerSO)
public:
    std::string workerName;

    void VisitFields(FieldVisitor& v) override { v("workerName", workerName, {.maxLength = 256}); }
};

}  // namespace nw
