#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <fmt/core.h>
#include <fmt/ranges.h>

#include "core/GameTypes.h"
#include "core/base/ConsumableManager.h"
#include "platform/Engine.h"
#include "platform/EngineSystem.h"
#include "platform/TypeRegistry.h"
#include "production/Facility.h"
#include "production/Line.h"
#include "production/WorkSpot.h"
#include "production/Worker.h"

namespace nw {
namespace {

using S = Worker::WorkerState;

/// The last step's spot: it works, pays and is ready again at once, as the game's final spots are.
class SinkSpot : public WorkSpot {
    NW_COMPONENT(SinkSpot)
public:
    void OnDeliverSpotAvailable() override {
        WorkSpot::OnDeliverSpotAvailable();
        EndDelivery();
    }
};

/// Calls the test after every fixed step and at the end of every frame.
class Probe : public EngineSystem {
public:
    using EngineSystem::EngineSystem;
    std::function<void()> afterFixedStep;
    std::function<void()> atFrameEnd;
    void AfterFixedUpdate(float /*step*/) override { afterFixedStep(); }
    void EndFrame() override { atFrameEnd(); }
};

/// What a player sees of one spot: cycles begun, finished and its worker's homecomings.
struct SpotWatch {
    WorkSpot* spot = nullptr;
    bool finished = false;
    bool working = false;
    int receives = 0;
    int finishes = 0;
    int homecomings = 0;
};

struct ChainStep {
    const char* facility;
    float pay;  // the base gains of the fixture's table; the 1 % that Gains 1 adds rounds away
};

// Camp sends clients to the Salt House, whose workers carry to the Wrap Hall, whose workers carry to
// the Tomb Gate, the last step.
constexpr std::array<ChainStep, 4> kChain{
    {{"Camp", 2}, {"SaltHouse", 5}, {"WrapHall", 12}, {"TombGate", 30}}};

class ChainSceneTest : public ::testing::Test {
protected:
    ChainSceneTest() {
        Engine::Options options;
        options.assetDirectory = std::filesystem::path(NW_SOURCE_DIR) / "tests/production/fixtures/chain";
        options.randomSeed = 7;
        engine = std::make_unique<Engine>(std::move(options));
        RegisterGameTypes(engine->Types());
        engine->Types().RegisterComponent<SinkSpot>();
        engine->SetBuildScenes({"Chain"});
        loaded = engine->LoadScene("Chain");
        if (!loaded) return;
        for (const ChainStep& step : kChain) {
            Facility* facility = engine->Find(step.facility)->GetComponent<Facility>();
            facilities.push_back(facility);
            spots.emplace_back();
            for (const Ref<WorkSpot>& spot : facility->workSpots) {
                spots.back().push_back({.spot = spot.Get()});
                if (Worker* worker = spot->worker.Get()) {
                    workers.push_back(worker);
                    seen[worker].insert(worker->CurrentState());
                }
            }
        }
        incrementSubscription =
            ConsumableManager::OnIncrement.Subscribe([this](ConsumableType type, double amount) {
                if (type == ConsumableType::SilverCoin && amount != 0.0) ++increments[amount];
            });
        Probe& probe = engine->System<Probe>();
        probe.afterFixedStep = [this] { AfterFixedStep(); };
        probe.atFrameEnd = [this] { AtFrameEnd(); };
    }

    void Fail(const std::string& message) {
        if (violations.size() < 5) violations.push_back(fmt::format("step {}: {}", fixedSteps, message));
    }

    const Line* NextLine(const Worker& worker) const {
        const WorkSpot* home = worker.GetSpot();
        const Facility* facility = home != nullptr ? home->parentFacility.Get() : nullptr;
        const Facility* next = facility != nullptr ? facility->deliverFacility.Get() : nullptr;
        return next != nullptr ? next->deliverLine.Get() : nullptr;
    }

    void AfterFixedStep() {
        ++fixedSteps;
        for (Worker* worker : workers) {
            const bool left = worker->CurrentState() != S::Idle && seen[worker].size() == 1;
            if (left && worker->GetSpot()->parentFacility.Get() == facilities[0]) {
                departures.push_back({worker, worker->GetTransform().Position(), fixedSteps, -1});
            }
            seen[worker].insert(worker->CurrentState());
        }
        for (Departure& d : departures) {
            if (d.joinedLineAfter < 0 && d.client->CurrentState() == S::WalkingLine) {
                d.joinedLineAfter = static_cast<int>(fixedSteps - d.step);
            }
        }
        for (std::size_t f = 0; f < facilities.size(); ++f) {
            for (SpotWatch& watch : spots[f]) {
                const WorkSpot& spot = *watch.spot;
                watch.receives += spot.isWorking() && !watch.working;
                watch.finishes += spot.Work_Finished() && !watch.finished;
                watch.homecomings += !spot.Work_Finished() && watch.finished;
                watch.working = spot.isWorking();
                watch.finished = spot.Work_Finished();
                // Reserved: chosen for a delivery that has not arrived yet.
                if (spot.Is_Available() || spot.isWorking() || spot.Work_Finished() || spot.Is_Broken())
                    continue;
                const bool awaited = std::any_of(workers.begin(), workers.end(), [&](const Worker* w) {
                    return w->CurrentState() == S::DeliverToSpot && w->GetSpotToDeliver() == &spot;
                });
                if (!awaited) Fail(fmt::format("{} is reserved by nobody", spot.GetGameObject().Path()));
            }
            const Line* line = facilities[f]->deliverLine.Get();
            if (line == nullptr) continue;
            const auto walkers = std::count_if(workers.begin(), workers.end(), [&](const Worker* w) {
                return w->CurrentState() == S::WalkingToFacility && NextLine(*w) == line;
            });
            const auto members = static_cast<long>(line->WorkersInLine().size());
            if (line->workerAmount != members + walkers) {
                Fail(fmt::format("{} counts {} places for {} queued and {} walking",
                                 line->GetGameObject().Path(), line->workerAmount, members, walkers));
            }
            const auto standing =
                std::count_if(line->WorkersInLine().begin(), line->WorkersInLine().end(),
                              [](const Ref<Worker>& w) { return w->CurrentState() == S::IdleLine; });
            mostStanding[line] = std::max<long>(mostStanding[line], standing);
        }
    }

    void AtFrameEnd() {
        // A finished spot keeps its worker only while the next line is full.
        for (Worker* worker : workers) {
            WorkSpot& home = *worker->GetSpot();
            const bool held = home.Work_Finished() &&
                              (worker->CurrentState() == S::Working || worker->CurrentState() == S::Idle);
            if (!held) continue;
            const Line* line = NextLine(*worker);
            if (line != nullptr && line->IsFull()) {
                ++heldFrames;
            } else {
                Fail(fmt::format("{} holds its worker with room in the next line",
                                 home.GetGameObject().Path()));
            }
        }
    }

    std::unique_ptr<Engine> engine;
    bool loaded = false;
    std::vector<Facility*> facilities;
    std::vector<std::vector<SpotWatch>> spots;
    std::vector<Worker*> workers;
    std::map<const Worker*, std::set<S>> seen;
    /// Where each client was at the end of the step it set out in, and how many steps later it queued.
    struct Departure {
        const Worker* client;
        Vector3 position;
        long step;
        int joinedLineAfter;
    };
    std::vector<Departure> departures;
    std::map<const Line*, long> mostStanding;
    std::map<double, int> increments;
    std::vector<std::string> violations;
    long fixedSteps = 0;
    int heldFrames = 0;
    Subscription incrementSubscription;
};

TEST_F(ChainSceneTest, TenMinutesOfPlayKeepEveryStepCyclingAndPaidExactly) {
    ASSERT_TRUE(loaded);
    const double startingCoins = ConsumableManager::Instance()->silverCoin.value;
    engine->RunFor(600.0, 1.0f / 60.0f);

    EXPECT_EQ(fmt::format("{}", fmt::join(violations, "\n")), "");

    // Every spot cycles and its worker keeps coming home.
    std::vector<int> finishes;
    std::vector<int> receives;
    for (std::size_t f = 0; f < facilities.size(); ++f) {
        int finished = 0;
        int received = 0;
        for (const SpotWatch& w : spots[f]) {
            const std::string name = w.spot->GetGameObject().Path();
            // The last step's spot is ready again within the step it finished in.
            const int cycles = w.spot->worker ? w.finishes : w.receives - (w.spot->isWorking() ? 1 : 0);
            EXPECT_GE(cycles, 15) << name;
            if (w.spot->worker) {
                EXPECT_GE(w.homecomings, cycles - 1) << name;
            }
            finished += cycles;
            received += w.receives;
        }
        finishes.push_back(finished);
        receives.push_back(received);
    }
    // Nothing is lost or delivered twice on the way: each delivery is one upstream cycle, and at most
    // one trip per carrier is still under way.
    for (std::size_t f = 1; f < facilities.size(); ++f) {
        const auto carriers = static_cast<int>(spots[f - 1].size());
        EXPECT_LE(receives[f], finishes[f - 1]) << kChain[f].facility;
        EXPECT_GE(receives[f], finishes[f - 1] - carriers) << kChain[f].facility;
    }

    // The money is the step's pay for every finished cycle, credited once per cycle.
    double expected = 0.0;
    for (std::size_t f = 0; f < facilities.size(); ++f) {
        EXPECT_EQ(increments[kChain[f].pay], finishes[f]) << kChain[f].facility;
        expected += kChain[f].pay * finishes[f];
    }
    EXPECT_EQ(increments.size(), kChain.size());
    EXPECT_DOUBLE_EQ(ConsumableManager::Instance()->silverCoin.value - startingCoins, expected);

    // Everyone walked, queued, delivered and came home; the queues really formed.
    for (const Worker* worker : workers) {
        for (S state : {S::Idle, S::WalkingToFacility, S::WalkingLine, S::IdleLine, S::DeliverToSpot,
                        S::ReturnToWorkSpot}) {
            EXPECT_TRUE(seen[worker].contains(state)) << worker->GetGameObject().Path() << " never "
                                                      << EnumNames<S>::names[static_cast<std::size_t>(state)];
        }
    }
    EXPECT_GE(mostStanding[facilities[1]->deliverLine.Get()], 3);
    EXPECT_GE(mostStanding[facilities[2]->deliverLine.Get()], 2);
    EXPECT_GE(mostStanding[facilities[3]->deliverLine.Get()], 1);
    // The Wrap Hall's two places fill up: a finished Salt House table then keeps its worker.
    EXPECT_GT(heldFrames, 0);
}

TEST_F(ChainSceneTest, TheFirstClientSkipsItsWalkAndTheNextOneWalks) {
    ASSERT_TRUE(loaded);
    engine->RunFor(30.0, 1.0f / 60.0f);
    ASSERT_GE(departures.size(), 2u);
    const Waypoints& road = *engine->Find("Roads/CampRoad")->GetComponent<Waypoints>();
    const Vector3 roadEnd = road.PointAt(road.Count() - 1)->GetTransform().Position();
    EXPECT_LT(glm::distance(departures[0].position, roadEnd), 0.1f);
    EXPECT_LE(departures[0].joinedLineAfter, 2);
    EXPECT_GT(glm::distance(departures[1].position, roadEnd), 2.0f);
    EXPECT_GT(departures[1].joinedLineAfter, 50);
}

}  // namespace
}  // namespace nw
