#pragma once

#include <array>
#include <string_view>

#include "platform/Component.h"
#include "platform/EnumNames.h"
#include "platform/Math.h"
#include "platform/RectTransform.h"

namespace nw {

/// Overlay canvases cover the screen on top of the world; world-space canvases stand in the scene.
enum class CanvasRenderMode { ScreenSpaceOverlay, WorldSpace };

template <>
struct EnumNames<CanvasRenderMode> {
    static constexpr std::array<std::string_view, 2> names{"ScreenSpaceOverlay", "WorldSpace"};
};

/// The root of an interface tree; its object also has the root RectTransform.
///
/// Canvas units: an overlay canvas spans ScreenSize() / ScaleFactor() with (0, 0) at the screen's
/// lower-left corner, so a canvas point times the scale factor is a pixel. A world-space canvas is
/// sizeDelta of its RectTransform, its units relative to the pivot and placed in the world by the
/// object's Transform (x right, y up, z 0), then seen through the main camera.
class Canvas : public Component {
    NW_COMPONENT(Canvas)
public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    /// Overlay canvases with a higher order draw on top.
    int sortingOrder = 0;
    /// Pixels per canvas unit when referenceResolution is unused.
    float scaleFactor = 1.0f;
    /// The screen size the interface was laid out for; (0, 0) keeps scaleFactor.
    Vector2 referenceResolution{0.0f, 0.0f};
    /// With a reference resolution: 0 follows the width's ratio, 1 the height's, between blends them.
    float matchWidthOrHeight = 0.0f;

    /// The main camera's screen size in pixels, or the default 540 x 960 without one.
    static Vector2 ScreenSize(Engine& engine);

    /// Pixels per canvas unit of an overlay canvas. With a reference resolution the width and height
    /// ratios blend in log space, so a screen twice as wide and half as tall at 0.5 keeps 1.
    float ScaleFactor() const;
    bool IsWorldSpace() const { return renderMode == CanvasRenderMode::WorldSpace; }
    /// The canvas's size in canvas units.
    Vector2 Size() const;
    /// A canvas point on the screen: x, y in pixels and z the depth in front of the main camera
    /// (0 for an overlay; -1 for a world-space canvas without a main camera).
    Vector3 CanvasToScreenPoint(Vector2 canvasPoint) const;
    ScreenQuad CanvasToScreen(const std::array<Vector2, 4>& canvasCorners) const;

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class DrawableList;
    int drawableSlot_ = -1;
};

}  // namespace nw
