/*
 * Holds the piece templates and merge recipes as loaded data. A level is a template's position in
 * `pieces` plus one, and OnLoaded uses LevelOf to store that level in each recipe, since
 * resultLevel is not a visited field.
 */
#include "PiecesManagerSO.h"

#include <fmt/format.h>

#include "platform/Debug.h"

namespace nw {

void PiecesManagerSO::Recipes::VisitFields(FieldVisitor& v) {
    v("name", name, {.maxLength = 256});
    v("recipe", recipe, {.maxLength = 16});
    v("result", result);
}

void PiecesManagerSO::VisitFields(FieldVisitor& v) {
    v("pieces", pieces, {.maxLength = 64});
    v("recipes", recipes, {.maxLength = 256});
}

void PiecesManagerSO::OnLoaded() {
    for (Recipes& entry : recipes) {
        entry.resultLevel = LevelOf(entry.result);
        if (entry.resultLevel == 0) {
            Debug::LogWarning(
                fmt::format("{}: recipe '{}' makes '{}', which is no piece template; it never merges", name,
                            entry.name, entry.result.name));
        }
    }
}

const TemplateRef* PiecesManagerSO::GetPieceByLevel(int level) const {
    if (pieces.empty()) return nullptr;
    if (level >= 1 && level <= LevelCount()) return &pieces[static_cast<std::size_t>(level - 1)];
    return &pieces.front();
}

// An empty reference gives 0 even if `pieces` has an empty entry, and a template listed twice gets
// the lower of its levels.
int PiecesManagerSO::LevelOf(const TemplateRef& piece) const {
    if (piece.IsEmpty()) return 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i] == piece) return static_cast<int>(i) + 1;
    }
    return 0;
}

}  // namespace nw
