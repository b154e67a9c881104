#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/FieldVisitor.h"
#include "platform/Ref.h"

namespace nw {

class GameObject;

/// Shows one garment at random on every activation.
class IroningClothes : public Component {
    NW_COMPONENT(IroningClothes)
public:
    void OnEnable() override;
    void VisitFields(FieldVisitor& v) override;

private:
    std::vector<Ref<GameObject>> clothesArray;
};

}  // namespace nw
