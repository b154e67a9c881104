#pragma once

#include <vector>

#include "core/base/GameArea.h"
#include "core/base/PlayerData.h"
#include "platform/Component.h"
#include "platform/FieldVisitor.h"
#include "platform/GameObject.h"
#include "platform/ParticleSystem.h"
#include "platform/Ref.h"
#include "production/Facility.h"
#include "progression/base/UpgradeType.h"

namespace nw {

class AreaManager;

/// The facilities of one area, in order. Its facilities see it as their GameArea.
class Area : public GameArea {
    NW_COMPONENT(Area)
public:
    std::vector<Ref<Facility>> facilities;
    Ref<ParticleSystem> speedFX;
    Ref<ParticleSystem> gainsFX;
    Ref<ParticleSystem> offlineFX;
    /// Inactive until the auto-ascend upgrade is finished.
    Ref<GameObject> priest;
    /// Set by the area's manager on creation.
    Ref<AreaManager> parentManager;

    /// Every facility reports itself fully unlocked.
    bool IsComplete() const;

    void LoadFacilities(const AreaData& data);
    /// The manager of this area: the one that claimed it, else one on this object or above it.
    AreaManager* Manager() const;
    /// Plays the effect of a finished upgrade of that type; the auto-ascend upgrade brings the priest.
    void ActivateVFX(UpgradeType type);
    void EndWorkAtFacilityOfType(Facility::FacilityType type);
    /// The first facility of that type, or null.
    Facility* GetFacility(Facility::FacilityType type) const;

    float tapBoost() const override;
    int Index() const override;
    bool IsUnlocked() const override;
    bool IsFocused() const override;
    void Tapping() override;
    void CheckAreaCompletion() override;
    bool HasManager() const override { return Manager() != nullptr; }

    void Awake() override;
    void VisitFields(FieldVisitor& v) override;
};

}  // namespace nw
