/*
 * Holds an area's facilities together and links them to the manager above. Questions about boost,
 * index, lock and focus, as well as taps and completion checks, are passed on to the manager, with
 * neutral answers when there is none. Work on the facilities themselves, such as loading workers
 * or ending work, is done here by walking the list, whose empty entries are skipped.
 */
#include "Area.h"

#include <algorithm>

#include <fmt/core.h>

#include "AreaManager.h"
#include "platform/Debug.h"
#include "platform/GameObject.h"

namespace nw {

AreaManager* Area::Manager() const {
    if (AreaManager* manager = parentManager.Get()) return manager;
    return GetGameObject().GetComponentInParent<AreaManager>();
}

// Without a manager the factor is 1, which leaves a product unchanged.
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

// Empty entries count as complete, and so does an area with no facilities at all.
bool Area::IsComplete() const {
    return std::all_of(facilities.begin(), facilities.end(),
                       [](const Ref<Facility>& f) { return !f || f->Is_Fully_Unlocked(); });
}

void Area::Awake() {
    for (std::size_t i = 0; i < facilities.size(); ++i) {
        Facility* facility = facilities[i].Get();
        // An empty entry still uses up its number: with the second of three missing, the third
        // keeps index 2. LoadFacilities matches saved counts by the same positions.
        if (facility == nullptr) continue;
        facility->parentArea = Ref<Area>(this);
        facility->index = static_cast<int>(i);
    }
}

void Area::VisitFields(FieldVisitor& v) {
    v("facilities", facilities);
    v("speedFX", speedFX);
    v("gainsFX", gainsFX);
    v("offlineFX", offlineFX);
    v("priest", priest);
}

void Area::ActivateVFX(UpgradeType type) {
    const auto play = [](const Ref<ParticleSystem>& effect) {
        if (ParticleSystem* fx = effect.Get()) fx->Play();
    };
    switch (type) {
        case UpgradeType::proccessSpeed: play(speedFX); break;
        case UpgradeType::gainsMultiply: play(gainsFX); break;
        case UpgradeType::offlineTime: play(offlineFX); break;
        case UpgradeType::autoAscend:
            if (GameObject* figure = priest.Get()) figure->SetActive(true);
            break;
        default: break;
    }
}

// Reaches every facility of the type, whereas GetFacility stops at the first.
void Area::EndWorkAtFacilityOfType(Facility::FacilityType type) {
    for (const Ref<Facility>& facility : facilities) {
        if (facility && facility->facilityType == type) facility->EndAllWork();
    }
}

Facility* Area::GetFacility(Facility::FacilityType type) const {
    for (const Ref<Facility>& facility : facilities) {
        if (facility && facility->facilityType == type) return facility.Get();
    }
    return nullptr;
}

void Area::LoadFacilities(const AreaData& data) {
    Debug::Log(fmt::format("Loading facilities {}", data.workersPerFacility.size()));
    // The shorter list decides. With 5 saved counts and 3 facilities the last 2 counts are
    // ignored; with 3 counts and 5 facilities the last 2 facilities are left as they are.
    const std::size_t count = std::min(data.workersPerFacility.size(), facilities.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (facilities[i]) facilities[i]->InitializeWorkSpots(data.workersPerFacility[i]);
    }
}

}  // namespace nw
