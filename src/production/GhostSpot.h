#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/FieldVisitor.h"
#include "platform/Ref.h"

namespace nw {

class MeshRenderer;

/// Sits on a spot's ghost object: the renderers whose colour tells whether it can be bought.
class GhostSpot : public Component {
    NW_COMPONENT(GhostSpot)
public:
    std::vector<Ref<MeshRenderer>> objects;
    void VisitFields(FieldVisitor& v) override;
};

}  // namespace nw
