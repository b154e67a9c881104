#include "PiecesManagerSO.h"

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

}  // namespace nw
