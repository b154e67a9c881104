/*
 * Watches a running world from outside and collects broken rules as text instead of failing at
 * once. The constructor takes a baseline of the game manager's earnings and subscribes to currency
 * increments; the test then calls Check after each fixed step and reads Problems or ProblemText at
 * the end. Check works on handles gathered by Refresh, and everything it finds goes through
 * Report, which drops repeats.
 */
#pragma once

#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include <fmt/core.h>

#include "core/GameManager.h"
#include "core/base/ConsumableManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "production/Line.h"
#include "production/StorageFacility.h"
#include "production/Worker.h"

namespace nw::test {

/// Checks what must hold in a running world after every fixed step: amounts, capacities and balances
/// never negative, every line holding no more than its points, no worker stuck in one state (waiting
/// at home for work aside) longer than `stateBound` game seconds, and every SilverCoin credited counted
/// by the game manager to an area or to none. Problems are kept, each said once per thing.
class WorldInvariants {
public:
    // The engine is held by reference and must outlive this object. The increment handler writes
    // through `this`, so the object must stay where it was built while subscribed.
    explicit WorldInvariants(Engine& engine, double stateBound = 180.0)
        : engine_(engine), stateBound_(stateBound) {
        // Income from before this point is in the ledger but not in `credited_`, so it is
        // subtracted later.
        if (const GameManager* game = GameManager::Instance()) ledgerAtStart_ = Ledger(*game);
        increments_ = ConsumableManager::OnIncrement.Subscribe([this](ConsumableType type, double amount) {
            if (type == ConsumableType::SilverCoin) credited_ += amount;
        });
        Refresh();
    }

    /// Runs every check once; call after each fixed step.
    void Check() {
        // The lookup is repeated at steps 50, 100 and so on, so an object spawned just after one
        // goes unchecked for up to 49 steps.
        if (++steps_ % kRefreshSteps == 0) Refresh();
        const double now = engine_.Time().time;
        CheckBalances();
        for (const Ref<StorageFacility>& handle : storages_) {
            const StorageFacility* storage = handle.Get();
            if (storage == nullptr) continue;
            // A storage filled exactly to its capacity is allowed.
            if (storage->Current_Amount() < 0 || storage->Current_Amount() > storage->Max_Capacity())
                Report(storage->GetGameObject().Path(),
                       fmt::format("holds {} of {}", storage->Current_Amount(), storage->Max_Capacity()));
        }
        for (const Ref<Line>& handle : lines_) {
            const Line* line = handle.Get();
            if (line == nullptr) continue;
            const int points = line->Count();
            const auto queued = static_cast<int>(line->WorkersInLine().size());
            // Places taken and workers queued are held against the point count separately, as the
            // two numbers need not be equal.
            if (line->workerAmount < 0 || line->workerAmount > points || queued > points)
                Report(line->GetGameObject().Path(),
                       fmt::format("has {} places taken and {} queued on {} points", line->workerAmount,
                                   queued, points));
        }
        for (auto& [worker, seen] : workers_) {
            const Worker* live = seen.handle.Get();
            if (live == nullptr) continue;
            // A worker put away (a locked spot, a client gone home) is not waiting on anything.
            if (!live->GetGameObject().ActiveInHierarchy()) {
                // Restarting the clock here means that time spent put away does not count once the
                // worker is active again.
                seen.since = now;
                continue;
            }
            // The state is sampled once per check, so a worker that leaves a state and returns
            // between two checks counts as never having left. With the default bound, one that is
            // seen entering a state at 20 s is reported at the first check after 200 s.
            if (live->CurrentState() != seen.state) {
                seen.state = live->CurrentState();
                seen.since = now;
            } else if (seen.state != Worker::WorkerState::Idle && now - seen.since > stateBound_) {
                Report(live->GetGameObject().Path(),
                       fmt::format("stuck in {} for {:.0f} s",
                                   EnumNames<Worker::WorkerState>::names[static_cast<int>(seen.state)],
                                   now - seen.since));
            }
        }
        if (const GameManager* game = GameManager::Instance()) {
            const double counted = Ledger(*game) - ledgerAtStart_;
            // The tolerance grows with the sum because doubles lose absolute precision: 1e-6 up to
            // one coin credited, 5 coins at five million. The absolute difference catches coins
            // counted but not credited as well as the reverse.
            if (std::abs(counted - credited_) > 1e-6 * std::max(1.0, std::abs(credited_)))
                Report("money", fmt::format("{:.2f} SilverCoin credited but {:.2f} counted to the areas",
                                            credited_, counted));
        }
    }

    const std::vector<std::string>& Problems() const { return problems_; }
    std::string ProblemText() const {
        std::string text;
        for (const std::string& problem : problems_) text += problem + "\n";
        return text;
    }
    // A run without problems proves little when these counts are zero, since nothing was then
    // checked. Storages and lines are counted as of the last lookup, workers over the whole run.
    int StoragesSeen() const { return static_cast<int>(storages_.size()); }
    int LinesSeen() const { return static_cast<int>(lines_.size()); }
    int WorkersSeen() const { return static_cast<int>(workers_.size()); }
    double Credited() const { return credited_; }

private:
    static constexpr long long kRefreshSteps = 50;

    struct Seen {
        Ref<Worker> handle;
        Worker::WorkerState state = Worker::WorkerState::Idle;
        double since = 0.0;
    };

    // Adds the earnings tied to no area to those of each area, so a credit booked to either place
    // balances.
    static double Ledger(const GameManager& game) {
        double sum = game.EarnedElsewhere();
        for (double earned : game.EarnedByArea()) sum += earned;
        return sum;
    }

    // Objects come and go (clients are spawned), so the lists are looked up again now and then.
    void Refresh() {
        storages_.clear();
        for (StorageFacility* storage : engine_.FindObjectsOfType<StorageFacility>())
            storages_.emplace_back(storage);
        lines_.clear();
        for (Line* line : engine_.FindObjectsOfType<Line>()) lines_.emplace_back(line);
        const double now = engine_.Time().time;
        // Workers are not cleared like the lists above: fresh entries every 50 steps would restart
        // the clocks, and a stuck worker would not be noticed.
        for (Worker* worker : engine_.FindObjectsOfType<Worker>()) {
            auto [it, added] = workers_.try_emplace(worker);
            // An entry with a dead handle means that a new worker now has the address of a
            // destroyed one, so it must not inherit the old state and time.
            if (added || !it->second.handle)
                it->second = Seen{Ref<Worker>(worker), worker->CurrentState(), now};
        }
    }

    void CheckBalances() {
        const ConsumableManager* money = ConsumableManager::Instance();
        if (money == nullptr) return;
        for (const Consumable* balance : {&money->silverCoin, &money->goldBar, &money->diamond}) {
            // NaN compares false with everything, so the sign test alone would let it through.
            if (!std::isfinite(balance->value) || balance->value < 0.0)
                Report("balance", fmt::format("a balance reads {}", balance->value));
        }
    }

    void Report(const std::string& what, const std::string& problem) {
        // The key is `what` plus the first word of the problem, so a storage that "holds 12 of 10"
        // and later "holds 13 of 10" is reported once, with the time and amounts of the first
        // sighting.
        if (!said_.try_emplace(what + problem.substr(0, problem.find(' ')), true).second) return;
        problems_.push_back(fmt::format("{:.2f} s: {} {}", engine_.Time().time, what, problem));
    }

    Engine& engine_;
    double stateBound_;
    long long steps_ = 0;
    double credited_ = 0.0;
    double ledgerAtStart_ = 0.0;
    Subscription increments_;
    std::vector<Ref<StorageFacility>> storages_;
    std::vector<Ref<Line>> lines_;
    // The pointer serves only as a key and may outlive its worker; the worker itself is reached
    // through the handle in Seen.
    std::unordered_map<const Worker*, Seen> workers_;
    std::unordered_map<std::string, bool> said_;
    std::vector<std::string> problems_;
};

}  // namespace nw::test
