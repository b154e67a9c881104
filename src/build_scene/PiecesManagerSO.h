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

        void VisitFields(FieldVisitor& v);
    };

    std::vector<TemplateRef> pieces;
    std::vector<Recipes> recipes;

    /// The template of that level, or the first one when none has it.
    const TemplateRef* GetPieceByLevel(int level) const;

    void VisitFields(FieldVisitor& v) override;
};

}  // namespace nw
