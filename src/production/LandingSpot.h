#pragma once

#include "StorageSpot.h"

namespace nw {

/// A porter's spot at the landing: the porter lifts bodies off the moored boat and lays them in the
/// landing's storage, so it fills the storage it belongs to instead of emptying it.
class LandingSpot : public StorageSpot {
    NW_COMPONENT(LandingSpot)
public:
    /// A porter sets off only while the landing has room for its body beside those already on their way.
    bool AutoRestartCondition() const override;
    void AutoRestart() override;
    /// The porter laid its body in the storage.
    void BodyLaid() { bodyUnderWay = false; }
    bool BodyUnderWay() const { return bodyUnderWay; }

private:
    int BodiesUnderWay() const;

    bool bodyUnderWay = false;
};

}  // namespace nw
