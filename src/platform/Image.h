#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/EnumNames.h"
#include "platform/Graphic.h"

namespace nw {

/// Simple draws the whole sprite; Filled draws the part fillAmount says.
enum class ImageType { Simple, Filled };

template <>
struct EnumNames<ImageType> {
    static constexpr std::array<std::string_view, 2> names{"Simple", "Filled"};
};

/// How a filled image grows: from one side (fillOrigin 0 = left or bottom, 1 = right or top), or
/// round like a clock hand (fillOrigin 0..3 = bottom, right, top, left).
enum class FillMethod { Horizontal, Vertical, Radial360 };

template <>
struct EnumNames<FillMethod> {
    static constexpr std::array<std::string_view, 3> names{"Horizontal", "Vertical", "Radial360"};
};

/// A tinted sprite filling its element's rect.
class Image : public Graphic {
    NW_COMPONENT(Image)
public:
    Image() : Graphic(true) {}

    /// The art's name; the front end draws a few names as plain shapes and others as a flat rect.
    std::string sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;

    float FillAmount() const { return fillAmount_; }
    /// Clamped to 0..1; NaN counts as 0, with a log line.
    void SetFillAmount(float amount);

    void VisitFields(FieldVisitor& v) override;

private:
    float fillAmount_ = 1.0f;
};

}  // namespace nw
