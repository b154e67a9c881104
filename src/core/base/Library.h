#pragma once

#include "Singleton.h"
#include "platform/FieldVisitor.h"
#include "platform/Math.h"

namespace nw {

/// The shared colours of buttons that cannot and can be used.
class Library : public Singleton<Library> {
    NW_COMPONENT(Library)
public:
    Color greyColor{0.55f, 0.55f, 0.55f, 1.0f};
    Color greenColor{0.30f, 0.75f, 0.35f, 1.0f};

    void VisitFields(FieldVisitor& v) override {
        v("greyColor", greyColor);
        v("greenColor", greenColor);
    }
};

}  // namespace nw
