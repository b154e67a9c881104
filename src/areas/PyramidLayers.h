#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/FieldVisitor.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace nw {

/// The layers of an area's pyramid, bottom first, shown as its construction grows.
class PyramidLayers : public Component {
    NW_COMPONENT(PyramidLayers)
public:
    std::vector<Ref<GameObject>> layerArray;

    /// Layer i of n shows exactly when i / n < fraction.
    void UpdateLayers(float fraction);
    void VisitFields(FieldVisitor& v) override { v("layerArray", layerArray, {.maxLength = 256}); }
};

}  // namespace nw
