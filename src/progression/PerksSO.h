#pragma once

#include <string>
#include <vector>

#include "PerkType.h"
#include "platform/Asset.h"
#include "platform/FieldVisitor.h"
#include "platform/Math.h"

namespace nw {

/// One rung of a perk's ladder.
struct PerksLevel {
    /// The level this entry stands for: its place in the ladder.
    int index = 0;
    std::string icon;
    bool isUnlocked = false;
    /// x: the price in prestige points of reaching this level; y: the bonus at it, in percent.
    Vector2 price_value;

    void VisitFields(FieldVisitor& v) {
        v("index", index, {.min = 0, .max = 1000});
        v("icon", icon, {.maxLength = 256});
        v("isUnlocked", isUnlocked);
        v("price_value", price_value);
    }
};

/// One kind of perk: its row in the tree and its ladder. Entry 0 is where every player starts.
struct PerksInfo {
    /// The kind's row in the tree, 0 at the top.
    int index = 0;
    std::string name;
    std::string description;
    PerkType type = PerkType::none;
    std::vector<PerksLevel> perksLevels;

    void VisitFields(FieldVisitor& v) {
        v("index", index, {.min = 0, .max = 64});
        v("name", name, {.maxLength = 256});
        v("description", description, {.maxLength = 1024});
        v("type", type);
        v("perksLevels", perksLevels, {.maxLength = 1000});
    }
};

/// The perk kinds and their ladders; typed in by the designers.
class PerksSO : public Asset {
    NW_ASSET(PerksSO)
public:
    std::vector<PerksInfo> perksInfos;

    /// The first kind of `type`; null when there is none.
    const PerksInfo* GetPerkInfo(PerkType type) const;
    /// What is wrong with the ladders, one line per fault; empty when they are sound.
    std::vector<std::string> Problems() const;

    void VisitFields(FieldVisitor& v) override { v("perksInfos", perksInfos, {.maxLength = 64}); }
    void OnLoaded() override;
};

}  // namespace nw
