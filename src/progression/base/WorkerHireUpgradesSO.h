#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/EnumNames.h"
#include "platform/FieldVisitor.h"
#include "progression/base/UpgradesSO.h"

namespace nw {

/// The worker a level of the hire-worker line brings.
enum class WorkerSpawnInfoType { Lumber = 0, Peel = 1, Block = 2, None = 3 };

template <>
struct EnumNames<WorkerSpawnInfoType> {
    static constexpr std::array<std::string_view, 4> names{"Lumber", "Peel", "Block", "None"};
};

struct WorkerSpawnInfo {
    WorkerSpawnInfoType type = WorkerSpawnInfoType::Lumber;

    void VisitFields(FieldVisitor& v) { v("type", type); }
};

/// The hire-worker line: an upgrade line whose levels also hire workers, in this order.
class WorkerHireUpgradesSO : public UpgradesSO {
    NW_ASSET(WorkerHireUpgradesSO)
public:
    /// Entry L names the worker that level L brings; one entry per price at least.
    std::vector<WorkerSpawnInfo> workersOrder;

    void VisitFields(FieldVisitor& v) override {
        UpgradesSO::VisitFields(v);
        v("workersOrder", workersOrder, {.maxLength = kMaxTableEntries});
    }

protected:
    std::vector<std::string> TableProblems() const override {
        std::vector<std::string> problems = UpgradesSO::TableProblems();
        if (workersOrder.size() < upgradesInfo.price.size()) {
            problems.push_back("workersOrder: " + std::to_string(workersOrder.size()) + " entries for " +
                               std::to_string(upgradesInfo.price.size()) + " prices");
        }
        return problems;
    }
};

}  // namespace nw
