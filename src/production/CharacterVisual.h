#pragma once

#include "platform/FieldVisitor.h"

namespace nw {

/// One outfit: for each kind of piece, which of the character's pieces to wear, counted from 1;
/// 0 wears none of that kind.
struct CharacterVisual {
    int hairIndex = 0;
    int hatIndex = 0;
    int glassesIndex = 0;
    int shirtIndex = 0;
    int apronIndex = 0;
    int beltIndex = 0;
    int pantsIndex = 0;
    int shoesIndex = 0;

    void VisitFields(FieldVisitor& v) {
        v("hairIndex", hairIndex, {.min = 0, .max = 64});
        v("hatIndex", hatIndex, {.min = 0, .max = 64});
        v("glassesIndex", glassesIndex, {.min = 0, .max = 64});
        v("shirtIndex", shirtIndex, {.min = 0, .max = 64});
        v("apronIndex", apronIndex, {.min = 0, .max = 64});
        v("beltIndex", beltIndex, {.min = 0, .max = 64});
        v("pantsIndex", pantsIndex, {.min = 0, .max = 64});
        v("shoesIndex", shoesIndex, {.min = 0, .max = 64});
    }

    bool operator==(const CharacterVisual&) const = default;
};

}  // namespace nw
