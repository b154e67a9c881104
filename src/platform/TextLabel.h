#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/EnumNames.h"
#include "platform/Graphic.h"

namespace nw {

/// Where text sits in its rect.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

template <>
struct EnumNames<TextAnchor> {
    static constexpr std::array<std::string_view, 9> names{"UpperLeft",  "UpperCenter",  "UpperRight",
                                                           "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                           "LowerLeft",  "LowerCenter",  "LowerRight"};
};

/// Text in its element's rect. With richText, colour, size and bold tags apply (see RichText.h).
class TextLabel : public Graphic {
    NW_COMPONENT(TextLabel)
public:
    // Labels rarely take taps; their button's image does.
    TextLabel() : Graphic(false) {}

    std::string text;
    /// In canvas units.
    float fontSize = 36.0f;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool richText = true;

    void VisitFields(FieldVisitor& v) override;
};

}  // namespace nw
