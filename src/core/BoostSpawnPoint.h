#pragma once

#include "SpawnPointStatus.h"
#include "platform/Component.h"

namespace nw {

/// A place where a flying boost offer may start its flight.
class BoostSpawnPoint : public Component {
    NW_COMPONENT(BoostSpawnPoint)
public:
    SpawnPointStatus currentStatus = SpawnPointStatus::NotAvaiable;

    /// Available exactly when the main camera sees the point.
    void UpdateStatus();

    void VisitFields(FieldVisitor& v) override;
};

}  // namespace nw
