/*
 * Keeps no flag of its own: the object's active state is the badge's state, and Show leaves it
 * alone when nothing would change.
 */
#include "UpgradeBadge.h"

#include "platform/GameObject.h"

namespace nw {

void UpgradeBadge::Show(bool shown) {
    if (GetGameObject().ActiveSelf() != shown) GetGameObject().SetActive(shown);
}

bool UpgradeBadge::IsShown() const {
    return GetGameObject().ActiveSelf();
}

}  // namespace nw
