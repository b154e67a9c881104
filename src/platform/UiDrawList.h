#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/Image.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/RichText.h"
#include "platform/TextLabel.h"

namespace nw {

class Engine;

enum class UiDrawKind { Image, Text };

/// An upright rectangle on the screen in pixels (y up) that a RectMask keeps drawing and taps inside.
struct ScreenClip {
    Vector2 min{0.0f};
    Vector2 max{0.0f};

    bool Contains(Vector2 screen) const {
        return screen.x >= min.x && screen.x <= max.x && screen.y >= min.y && screen.y <= max.y;
    }
};

/// One graphic to draw, as the canvases place it this frame.
struct UiDrawItem {
    UiDrawKind kind = UiDrawKind::Image;
    /// Screen pixels, y up: lower-left, upper-left, upper-right, lower-right.
    std::array<Vector2, 4> corners{};
    /// The graphic's colour, its alpha multiplied by the canvas groups (images of a button that
    /// cannot be used also by its disabledTint).
    Color color;
    /// Taps on the quad stop at this item: the graphic's flag and the groups' blocksRaycasts.
    bool raycastTarget = false;
    /// Set under a RectMask: only the part inside is drawn and takes taps.
    std::optional<ScreenClip> clip;
    /// Screen pixels per canvas unit at the element, for sizing text.
    float pixelsPerUnit = 1.0f;

    // Images.
    std::string sprite;
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1.0f;

    // Text. The runs' colours carry the label's alpha and the groups'.
    std::vector<TextRun> runs;
    TextAnchor alignment = TextAnchor::MiddleCenter;

    /// The source: `image` for an Image item, `label` for a Text item.
    Ref<Image> image;
    Ref<TextLabel> label;

    /// The source graphic, whichever kind; null once it is destroyed.
    Graphic* Source() const;
    /// True when the point lies in the quad (edges included) and inside its clip.
    bool Contains(Vector2 screen) const;
};

/// Every graphic of every canvas, back to front: world-space canvases farthest from the main camera
/// first, then overlays by sortingOrder (ties in the order they were enabled); within a canvas
/// parents before children, siblings in order. Only enabled graphics on active objects of enabled canvases
/// are listed. Items under a canvas group with alpha 0, or whose quad is not in front of the camera, are left
/// out, as are graphics of alpha 0 that take no taps, and graphics wholly outside the RectMasks above them. A
/// graphic of alpha 0 that takes taps stays in the list: that is how an invisible hit area works, so the
/// front end skips drawing items of alpha 0.
std::vector<UiDrawItem> CollectUiDrawList(Engine& engine);

/// The items of CollectUiDrawList that take taps, in the same order, without text runs.
std::vector<UiDrawItem> CollectUiRaycastTargets(Engine& engine);

}  // namespace nw
