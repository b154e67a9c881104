#pragma once

#include <memory>

#include "Upgradable.h"
#include "WorkerHireUpgradesSO.h"

namespace nw {

/// The upgrade that hires workers, one per level, in the order its asset gives.
class HireWorkerUpgradable : public Upgradable {
    NW_COMPONENT(HireWorkerUpgradable)
public:
    std::shared_ptr<WorkerHireUpgradesSO> workerHireUpgradesSO;

    /// Hires the workers of every level up to the current one.
    void Setup() override;
    void DoUpgrades(int count, UpgradeButton* button) override;

    void VisitFields(FieldVisitor& v) override {
        Upgradable::VisitFields(v);
        v("workerHireUpgradesSO", workerHireUpgradesSO);
    }

private:
    void Hire(int level);
};

}  // namespace nw
