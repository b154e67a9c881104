#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/FieldVisitor.h"
#include "platform/Ref.h"

namespace nw {

class Animator;
class Material;
class MeshRenderer;
class Resource;

/// The finished product on display; a tap or the facility ends its cycle once.
class FinalResourceForm : public Component {
    NW_COMPONENT(FinalResourceForm)
public:
    std::shared_ptr<Resource> resource;
    Ref<Animator> anim;
    std::vector<Ref<MeshRenderer>> finalFormRenderers;

    bool hasTriggered() const { return triggered; }
    void SetupMaterial(const std::shared_ptr<Material>& mat);
    void TriggerEndCycle();
    /// The end of the "Click" animation.
    void EndCycle();
    void OnAnimationEvent(std::string_view eventName) override;
    void VisitFields(FieldVisitor& v) override;

private:
    bool triggered = false;
};

}  // namespace nw
