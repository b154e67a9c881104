/*
 * Builds one row of the perk tree. PerksManager calls Setup on the row's parent button, which
 * stands for entry 1 of the ladder; Setup then makes one child from the template for each entry
 * from 2 up and places it in the grid of the chosen side. Parent and children all enter the
 * manager's perkButtons, which is how later refreshes reach them.
 */
#include "ParentPerkButton.h"

#include <algorithm>

#include "ButtonGrid.h"
#include "PerksManager.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"
#include "platform/SceneLoader.h"

namespace nw {

void ParentPerkButton::VisitFields(FieldVisitor& v) {
    PerkButton::VisitFields(v);
    v("perkButtonPrefab", perkButtonPrefab);
    v("branchSide", branchSide);
    v("rightGrid", rightGrid);
    v("leftGrid", leftGrid);
    v("perkType", perkType);
}

void ParentPerkButton::Setup(const PerksInfo& info, const PerksLevel& level, Ref<ParentPerkButton> parent) {
    PerkButton::Setup(info, level, std::move(parent));
    PerksManager* manager = PerksManager::Instance();
    // Registered before the early return below, so a parent without children is still refreshed.
    if (manager != nullptr) manager->perkButtons.emplace_back(this);

    const bool left = branchSide == BranchSide::Left;
    RectTransform* grid = left ? leftGrid.Get() : rightGrid.Get();
    // Entry 0 is the state before the first purchase and entry 1 is this button, so children exist
    // only when the last index is at least 2.
    const int last = static_cast<int>(info.perksLevels.size()) - 1;
    if (grid == nullptr || perkButtonPrefab.IsEmpty() || last < 2) return;
    const ButtonGrid* layout = grid->GetGameObject().GetComponent<ButtonGrid>();
    const int count = last - 1;
    // A short left row still ends beside its parent.
    const int firstCell = left && layout != nullptr ? std::max(0, layout->columns - count) : 0;
    for (int i = 0; i < count; ++i) {
        // Cells are filled from left to right, so a left row counts down to put level 2 next to
        // the parent. With 6 entries and 6 columns, a left row puts entries 5, 4, 3, 2 in cells 2
        // to 5; a right row puts 2, 3, 4, 5 in cells 0 to 3.
        const int entry = left ? last - i : 2 + i;
        GameObject* made =
            SceneLoader::Instantiate(GetEngine(), perkButtonPrefab.name, &grid->GetTransform());
        PerkButton* child = made != nullptr ? made->GetComponent<PerkButton>() : nullptr;
        if (child == nullptr) {
            // The useless copy is destroyed and the row ends here, since the same template would
            // fail for each further entry. Children made earlier stay.
            if (made != nullptr) GetEngine().Destroy(*made);
            Debug::LogWarning("Template '" + perkButtonPrefab.name + "' makes no PerkButton.");
            return;
        }
        made->name = info.name + " " + std::to_string(entry);
        if (RectTransform* cell = made->GetComponent<RectTransform>(); cell != nullptr && layout != nullptr)
            layout->Place(*cell, firstCell + i);
        // Children get this button as their parent, which lets them read the row's branchSide when
        // they draw their lines.
        child->Setup(info, info.perksLevels[static_cast<std::size_t>(entry)], Ref<ParentPerkButton>(this));
        if (manager != nullptr) manager->perkButtons.emplace_back(child);
    }
}

}  // namespace nw
