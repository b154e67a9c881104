#pragma once

#include <memory>
#include <vector>

#include "camera_input/CameraController.h"
#include "platform/CanvasGroup.h"
#include "platform/Component.h"
#include "platform/FieldVisitor.h"
#include "platform/Material.h"
#include "platform/Ref.h"
#include "platform/Renderer.h"

namespace nw {

/// A pyramid's top and the spot buttons around it, faded by the zoom: zoomed out the top shows and the
/// buttons go; zoomed in, the reverse.
class PyramidTop : public Component {
    NW_COMPONENT(PyramidTop)
public:
    /// The top, drawn only while it is not fully faded.
    Ref<MeshRenderer> rend;
    Ref<CameraController> cam;
    /// The worker-spot buttons' canvas groups.
    std::vector<Ref<CanvasGroup>> ui;
    /// The camera size at which the zoom counts as full.
    float sizeToFullAlpha = 30.0f;

    /// The camera size over `sizeToFullAlpha`, as of the last fixed step.
    float currentAlpha() const { return currentAlpha_; }

    void Awake() override;
    void FixedUpdate() override;
    void VisitFields(FieldVisitor& v) override;

private:
    /// The top's own material, so fading it leaves the shared asset alone.
    std::shared_ptr<Material> mat;
    float currentAlpha_ = 0.0f;
};

}  // namespace nw
