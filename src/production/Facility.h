#pragma once

#include <vector>

#include "camera_input/TapCollider.h"
#include "platform/Component.h"
#include "platform/FieldVisitor.h"
#include "platform/Ref.h"
#include "progression/Upgradable.h"

namespace nw {

/// A production facility: a set of work spots and the workers that serve them.
class Facility : public Component {
    NW_COMPONENT(Facility)
public:
    /// Keys the gains table and the ascension multiplier.
    enum class FacilityType {
        ResourceSpawn = 0,
        ResourceDelivery = 1,
        Facility1 = 2,
        Facility2 = 3,
        Facility3 = 4,
        Facility4 = 5,
        FinalDelivery = 6,
        AreaBuilder = 7,
        Storage = 8,
        Negotiation = 9,
        MoneyFarm = 10,
        MoneyLaundry = 11,
        None = 12,
    };

    FacilityType facilityType = FacilityType::None;
    /// Work spots in order; each is upgraded by level.
    std::vector<Ref<Upgradable>> workSpots;

    /// The tap router of the facility, if it has one.
    Ref<TapCollider> tapCollider;

    int Worker_Amount() const { return workerAmount; }
    void SetWorkerAmount(int amount) { workerAmount = amount; }
    /// Unlocks `workers` more work spots.
    virtual void AddNewWorker(int workers) { workerAmount += workers; }

    void VisitFields(FieldVisitor& v) override {
        v("facilityType", facilityType);
        v("workSpots", workSpots);
        v("workerAmount", workerAmount, {.min = 0, .max = 1000});
        v("tapCollider", tapCollider);
    }

private:
    int workerAmount = 0;
};

template <>
struct EnumNames<Facility::FacilityType> {
    static constexpr std::array<std::string_view, 13> names{
        "ResourceSpawn", "ResourceDelivery", "Facility1",   "Facility2", "Facility3",
        "Facility4",     "FinalDelivery",    "AreaBuilder", "Storage",   "Negotiation",
        "MoneyFarm",     "MoneyLaundry",     "None"};
};

}  // namespace nw
