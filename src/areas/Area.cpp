#include "Area.h"

#include <algorithm>

#include "AreaManager.h"
#include "platform/GameObject.h"

namespace nw {

AreaManager* Area::Manager() const {
    if (AreaManager* manager = parentManager.Get()) return manager;
    return GetGameObject().GetComponentInParent<AreaManager>();
}

float Area::tapBoost() const {
    const AreaManager* manager = Manager();
    return manager != nullptr ? manager->tapBoost() : 1.0f;
}

int Area::Index() const {
    const AreaManager* manager = Manager();
    return manager != nullptr ? manager->Index() : 0;
}

bool Area::IsUnlocked() const {
    const AreaManager* manager = Manager();
    return manager != nullptr && manager->isUnlocked;
}

bool Area::IsFocused() const {
    const AreaManager* manager = Manager();
    return manager != nullptr && manager->isFocus;
}

void Area::Tapping() {
    if (AreaManager* manager = Manager()) manager->Tapping();
}

void Area::CheckAreaCompletion() {
    if (AreaManager* manager = Manager()) manager->CheckAreaCompletion();
}

bool Area::IsComplete() const {
    return std::all_of(facilities.begin(), facilities.end(),
                       [](const Ref<Facility>& f) { return !f || f->Is_Fully_Unlocked(); });
}

void Area::Awake() {
    for (std::size_t i = 0; i < facilities.size(); ++i) {
        Facility* facility = facilities[i].Get();
        if (facility == nullptr) continue;
        facility->parentArea = Ref<Area>(this);
        facility->index = static_cast<int>(i);
    }
}

void Area::LoadFacilities(const AreaData& data) {
    const std::size_t count = std::min(data.workersPerFacility.size(), facilities.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (facilities[i]) facilities[i]->InitializeWorkSpots(data.workersPerFacility[i]);
    }
}

}  // namespace nw
