#pragma once

#include "platform/Component.h"
#include "platform/RectTransform.h"

namespace nw {

/// Scrolls a texture across its image at a steady speed, in texture widths and heights per second.
class TextureAnimation : public Component {
    NW_COMPONENT(TextureAnimation)
public:
    float speedX = 0.0f;
    float speedY = 0.0f;

    /// The part of the texture shown; the front end draws images as flat shapes, so only the game
    /// and its tests read it.
    const UiRect& UvRect() const { return uvRect; }

    void VisitFields(FieldVisitor& v) override;
    void FixedUpdate() override;

private:
    UiRect uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace nw
