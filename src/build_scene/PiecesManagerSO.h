#pragma once

#include <string>
#include <vector>

#include "platform/Asset.h"
#include "platform/FieldVisitor.h"
#include "platform/TemplateRef.h"

namespace nw {

/// The build scene's piece templates by level (its length is the number of levels) and the merge
/// recipes, tried in order.
class PiecesManagerSO : public Asset {
    NW_ASSET(PiecesManagerSO)
public:
    /// Levels that combine into `result`.
    struct Recipes {
        std::string name;
        std::vector<int> recipe;
        /// The piece made; only its level counts.
        TemplateRef result;
        /// The level of `result`, worked out once on load; 0 when `result` is none of the templates.
        int resultLevel = 0;

        void VisitFields(FieldVisitor& v);
    };

    /// The template at index i makes pieces of level i + 1.
    std::vector<TemplateRef> pieces;
    std::vector<Recipes> recipes;

    /// The template of that level, or the first one when none has it; null when there is none.
    const TemplateRef* GetPieceByLevel(int level) const;
    /// The level the template makes; 0 when it is none of `pieces`.
    int LevelOf(const TemplateRef& piece) const;
    int LevelCount() const { return static_cast<int>(pieces.size()); }

    void VisitFields(FieldVisitor& v) override;
    /// Resolves every recipe's result level; a result with no template is reported and never made.
    void OnLoaded() override;
};

}  // namespace nw
