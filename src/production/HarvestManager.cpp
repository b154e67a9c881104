/*
 * Keeps two cursors over one tree list: soma for handing out trees and spawnTree for regrowth.
 * GetNextTree looks for a tree that is neither felled nor taken, and Reflorestation, called by a
 * tree just after it falls, counts the standing ones before it looks for one to regrow.
 */
#include "HarvestManager.h"

#include <algorithm>

#include <fmt/core.h>

#include "Harvest.h"
#include "platform/Debug.h"
#include "platform/GameObject.h"

namespace nw {

void HarvestManager::VisitFields(FieldVisitor& v) {
    v("treeList", treeList, {.maxLength = 10000});
}

void HarvestManager::Awake() {
    int missing = 0;
    for (const Ref<Harvest>& tree : treeList) missing += tree ? 0 : 1;
    if (missing > 0) {
        Debug::LogWarning(
            fmt::format("HarvestManager '{}': {} of its {} trees are missing; they are skipped.",
                        GetGameObject().name, missing, treeList.size()));
    }
}

// The tree is not marked as taken here; Harvest::SetWorker does that, and until then a later
// search can return it again.
Harvest* HarvestManager::GetNextTree() {
    nextHarvest = Ref<Harvest>();
    const int count = static_cast<int>(treeList.size());
    if (count == 0) return nullptr;
    soma = std::clamp(soma, 0, count - 1);
    int found = -1;
    for (int i = soma; i < count; ++i) {
        const Harvest* tree = treeList[static_cast<std::size_t>(i)].Get();
        if (tree != nullptr && !tree->harvested && !tree->beingHarvested) {
            found = i;
            break;
        }
    }
    // No wrap within one search: a worker that finds nothing asks again next step, one tree on.
    soma = found >= 0 ? found + 1 : soma + 1;
    // With 4 trees, a find at index 3 moves the cursor to 4 and so back to 0; a failed search from
    // 1 leaves it at 2.
    if (soma >= count) soma = 0;
    if (found < 0) return nullptr;
    nextHarvest = treeList[static_cast<std::size_t>(found)];
    return nextHarvest.Get();
}

void HarvestManager::Reflorestation() {
    const int count = static_cast<int>(treeList.size());
    treeHarvested = 0;
    for (const Ref<Harvest>& ref : treeList) {
        if (const Harvest* tree = ref.Get(); tree != nullptr && !tree->harvested) ++treeHarvested;
    }
    // Integer division rounds down: with 5 trees the limit is 2, so 3 standing trees still stop
    // the regrowth.
    if (treeHarvested > count * 50 / 100) return;
    if (spawnTree >= count - 1) spawnTree = 0;
    for (int i = spawnTree; i < count; ++i) {
        Harvest* tree = treeList[static_cast<std::size_t>(i)].Get();
        if (tree == nullptr || !tree->harvested) continue;
        spawnTree = i;
        tree->ResetTree();
        return;
    }
}

}  // namespace nw
