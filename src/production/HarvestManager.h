#pragma once

#include <vector>

#include "core/base/Singleton.h"
#include "platform/Ref.h"

namespace nw {

class Harvest;

/// Hands the trees out to the lumber workers one at a time and grows felled ones back once no more
/// than half of them stand.
class HarvestManager : public Singleton<HarvestManager> {
    NW_COMPONENT(HarvestManager)
public:
    /// Every tree, in a fixed order.
    std::vector<Ref<Harvest>> treeList;
    Ref<Harvest> nextHarvest;
    /// Where the next target search starts.
    int soma = 0;
    /// Standing trees at the last regrowth check.
    int treeHarvested = 0;
    /// Where the next regrowth search starts.
    int spawnTree = 0;

    /// The next free tree from the cursor on, or null; the cursor moves on either way.
    Harvest* GetNextTree();
    /// Regrows at most one felled tree, and only while no more than half of the trees stand.
    void Reflorestation();

    void Awake() override;
    void VisitFields(FieldVisitor& v) override;
};

}  // namespace nw
