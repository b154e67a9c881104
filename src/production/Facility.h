#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/FieldVisitor.h"
#include "platform/Ref.h"
#include "progression/Upgradable.h"

namespace nw {

/// A production facility: a set of work spots and the workers that serve them.
class Facility : public Component {
    NW_COMPONENT(Facility)
public:
    /// Work spots in order; each is upgraded by level.
    std::vector<Ref<Upgradable>> workSpots;

    int Worker_Amount() const { return workerAmount; }
    void SetWorkerAmount(int amount) { workerAmount = amount; }

    void VisitFields(FieldVisitor& v) override {
        v("workSpots", workSpots);
        v("workerAmount", workerAmount, {.min = 0, .max = 1000});
    }

private:
    int workerAmount = 0;
};

}  // namespace nw
