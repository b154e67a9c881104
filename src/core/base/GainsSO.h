#pragma once

#include <string>
#include <vector>

#include "core/base/FacilityType.h"
#include "platform/Asset.h"
#include "platform/FieldVisitor.h"

namespace nw {

/// The base money one finished job of a facility of this type earns.
struct Step {
    FacilityType type = FacilityType::ResourceSpawn;
    float value = 0.0f;

    void VisitFields(FieldVisitor& v) {
        v("type", type);
        v("value", value);
    }
};

/// The base gains of one area, by facility type.
struct AreaGains {
    std::string name;
    std::vector<Step> steps;

    void VisitFields(FieldVisitor& v) {
        v("name", name, {.maxLength = 256});
        v("steps", steps, {.maxLength = 64});
    }
};

/// Base gains per area (in the game manager's area order) and facility type; typed in by the designers.
class GainsSO : public Asset {
    NW_ASSET(GainsSO)
public:
    std::vector<AreaGains> areas;

    void VisitFields(FieldVisitor& v) override { v("areas", areas, {.maxLength = 64}); }
};

}  // namespace nw
