#pragma once

#include <vector>

#include "core/base/GameArea.h"
#include "core/base/PlayerData.h"
#include "platform/Component.h"
#include "platform/FieldVisitor.h"
#include "platform/Ref.h"
#include "production/Facility.h"

namespace nw {

class AreaManager;

/// The facilities of one area, in order. Its facilities see it as their GameArea.
class Area : public GameArea {
    NW_COMPONENT(Area)
public:
    std::vector<Ref<Facility>> facilities;
    /// Set by the area's manager on creation.
    Ref<AreaManager> parentManager;

    /// Every facility reports itself fully unlocked.
    bool IsComplete() const;

    void LoadFacilities(const AreaData& data);
    /// The manager of this area: the one that claimed it, else one on this object or above it.
    AreaManager* Manager() const;
    /// Plays the effect that marks earnings of the time away.
    void PlayOfflineFX() { ++offlineEffects; }
    int OfflineEffects() const { return offlineEffects; }

    float tapBoost() const override;
    int Index() const override;
    bool IsUnlocked() const override;
    bool IsFocused() const override;
    void Tapping() override;
    void CheckAreaCompletion() override;
    bool HasManager() const override { return Manager() != nullptr; }

    void Awake() override;
    void VisitFields(FieldVisitor& v) override { v("facilities", facilities); }

private:
    int offlineEffects = 0;
};

}  // namespace nw
