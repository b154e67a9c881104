#pragma once

#include <vector>

#include "platform/Asset.h"
#include "platform/FieldVisitor.h"
#include "platform/TemplateRef.h"

namespace nw {

/// The buildings of one level, in build order.
struct LevelInfo {
    std::vector<TemplateRef> grids;

    void VisitFields(FieldVisitor& v) { v("grids", grids, {.maxLength = 1024}); }
};

/// The build grids per level; only the first level is played.
class LevelGridSetupSO : public Asset {
    NW_ASSET(LevelGridSetupSO)
public:
    std::vector<LevelInfo> levelInfos;

    /// The grid template `currentGridIndex` of level `currentLevel` (1-based); null out of range.
    const TemplateRef* GetGrid(int currentLevel, int currentGridIndex) const;
    /// The number of buildings of the first level.
    int FirstLevelGridCount() const;

    void VisitFields(FieldVisitor& v) override { v("levelInfos", levelInfos, {.maxLength = 64}); }
};

}  // namespace nw
