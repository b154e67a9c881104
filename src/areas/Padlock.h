#pragma once

#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/FieldVisitor.h"
#include "platform/Ref.h"
#include "platform/Transform.h"

namespace nw {

/// A padlock model and its animation, for the scene to place and play.
class Padlock : public Component {
    NW_COMPONENT(Padlock)
public:
    Ref<Transform> padlock;
    Ref<Animator> anim;

    void VisitFields(FieldVisitor& v) override {
        v("padlock", padlock);
        v("anim", anim);
    }
};

}  // namespace nw
