#pragma once

#include "platform/Component.h"
#include "platform/Event.h"

namespace nw {

/// Keeps a label in the world readable as the camera zooms: full size from maxOrthoSize out, smaller
/// in proportion as the camera zooms in, never below minSize.
class ResizeUIWorld : public Component {
    NW_COMPONENT(ResizeUIWorld)
public:
    void Resize(float orthoSize);

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    float maxSize = 1.0f;
    float minSize = 0.4f;
    float maxOrthoSize = 30.0f;
    float myScale = 1.0f;
    Subscription zoomed;
};

}  // namespace nw
