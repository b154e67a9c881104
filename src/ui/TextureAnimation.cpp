#include "TextureAnimation.h"

#include <cmath>

#include "platform/Engine.h"

namespace nw {

void TextureAnimation::VisitFields(FieldVisitor& v) {
    v("speedX", speedX);
    v("speedY", speedY);
}

void TextureAnimation::FixedUpdate() {
    const float step = GetEngine().Time().fixedDeltaTime;
    // Whole turns change nothing on a repeating texture and would cost precision over a long game.
    uvRect.x = std::fmod(uvRect.x + speedX * step, 1.0f);
    uvRect.y = std::fmod(uvRect.y + speedY * step, 1.0f);
}

}  // namespace nw
