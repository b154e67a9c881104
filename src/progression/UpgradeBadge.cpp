#include "UpgradeBadge.h"

#include "platform/GameObject.h"

namespace nw {

void UpgradeBadge::Show(bool shown) {
    GameObject* target = mark.Get();
    if (target != nullptr && target->ActiveSelf() != shown) target->SetActive(shown);
}

bool UpgradeBadge::IsShown() const {
    const GameObject* target = mark.Get();
    return target != nullptr && target->ActiveSelf();
}

}  // namespace nw
