/*
 * Runs production chains over simulated time: storages feed fuelled facilities, whose cycles turn
 * logs into stored goods or into blocks for the player, and carriers fetch units from a storage. A
 * test builds its chain dormant, wakes it with Awaken, advances it in fixed frames through
 * RunSeconds and then compares stocks, blocks and cycles under way. Stocks show both what was made
 * and what was used up, so a wasted input is noticed too. The remaining tests cover faulty scene
 * data, the count of places in a line and the speed of one-cycle animations.
 */
#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "platform/Animator.h"
#include "platform/LogCapture.h"
#include "platform/Rigidbody.h"
#include "production/DeliveryWorker.h"
#include "production/Line.h"
#include "production/OneCycle_WorkSpot.h"
#include "production/OneCycle_Worker.h"
#include "production/ResourceFueledFacility.h"
#include "production/ResourceFueledWorkspot.h"
#include "production/ResourcePile.h"
#include "production/StorageFacility.h"
#include "production/StorageSpot.h"
#include "production/StorageWorker.h"
#include "progression/base/GlobalUpgrade.h"
#include "support/DormantScene.h"
#include "support/ManagerScene.h"

namespace nw {
namespace {

// Timings in the tests follow from two facts: without a global bonus a fuelled facility starts a
// cycle every 3.5 s, and the frame step is 0.02 s. Changing either one shifts the expected stocks.
class FueledFacilityTest : public ::testing::Test {
protected:
    FueledFacilityTest() {
        GameObject& globals = dormant.Dormant("Globals");
        global = &globals.AddComponent<GlobalUpgrade>();
        // The game points at a global upgrade with an empty list, so speeds stay at their base
        // unless a test calls SetGlobalSpeed.
        scene.game->globalUpgrade = Ref<GlobalUpgrade>(global);
    }

    void SetGlobalSpeed(float value) {
        Upgradable& line = dormant.Dormant("Swift").AddComponent<Upgradable>();
        line.upgradesSO = std::make_shared<UpgradesSO>();
        line.upgradesSO->upgradesInfo.price = {1, 2};
        Upgrade upgrade;
        upgrade.type = UpgradeType::Speed;
        // The same value at both levels, so the result does not depend on which level is read.
        upgrade.values = {value, value};
        line.upgradesSO->upgradesInfo.upgrades.push_back(upgrade);
        global->globalUpgradesArray.emplace_back(&line);
    }

    StorageFacility& Storage(const std::string& name, int sockets, int initial) {
        GameObject& object = dormant.Dormant(name);
        StorageFacility& storage = object.AddComponent<StorageFacility>();
        // Each socket holds one unit, so the number of sockets is the storage's capacity; zero
        // sockets make a storage that can hold nothing.
        for (int i = 0; i < sockets; ++i)
            storage.socketArray.emplace_back(&dormant.Dormant("Socket", &object));
        storage.initialAmount = initial;
        return storage;
    }

    /// A fuelled facility of `spots` spots working `workTime` seconds a cycle, fed by `input`.
    ResourceFueledFacility& Fueled(StorageFacility& input, int spots, float workTime,
                                   StorageFacility* output = nullptr) {
        GameObject& object = dormant.Dormant("Yard");
        ResourceFueledFacility& yard = object.AddComponent<ResourceFueledFacility>();
        yard.resourceStorage = Ref<StorageFacility>(&input);
        // Without an output storage the facility makes blocks for the player instead, and the
        // block cap applies.
        if (output != nullptr) yard.deliverStorage = Ref<StorageFacility>(output);
        // Work time is the base time divided by this speed, so 1 keeps a cycle at exactly
        // `workTime` seconds.
        yard.baseMovementSpeed = 1.0f;
        for (int i = 0; i < spots; ++i) {
            ResourceFueledWorkspot& spot =
                dormant.Dormant("Spot" + std::to_string(i), &object).AddComponent<ResourceFueledWorkspot>();
            yard.workSpots.emplace_back(&spot);
        }
        // The facility's work time is read through its field visitor only, so set it as the scene does.
        SetBaseWorkTime(yard, workTime);
        return yard;
    }

    // Defined further down, because it needs the complete OneFieldWriter class.
    static void SetBaseWorkTime(Facility& facility, float seconds);

    /// A carrier spot of `stack`, auto-restarting at one-second cycles, with its carrier `carrierName`.
    StorageSpot& CarrierSpot(StorageFacility& stack, const std::string& spotName,
                             const std::string& carrierName) {
        stack.autoRestart = true;
        stack.baseMovementSpeed = 2.0f;
        SetBaseWorkTime(stack, 1.0f);
        GameObject& spotObject = dormant.Dormant(spotName, &stack.GetGameObject());
        StorageSpot& spot = spotObject.AddComponent<StorageSpot>();
        spot.storageFacility = Ref<StorageFacility>(&stack);
        // CarrierSpot creates a StorageWorker, so tests may cast the spot's worker back to that
        // type. The path is left unset for the test to fill in.
        spot.worker = Ref<Worker>(&dormant.Dormant(carrierName, &spotObject).AddComponent<StorageWorker>());
        stack.workSpots.emplace_back(&spot);
        return spot;
    }

    // Also runs one frame, so the clock is 0.02 s ahead when RunSeconds begins. This puts a
    // reading taken on a whole interval just past the moment it waits for.
    void Awaken() {
        dormant.Awaken();
        app.engine->Frame(0.02f);
    }
    void RunSeconds(float seconds) {
        // Adding 0.5 rounds to the nearest frame; a quotient slightly under 175 for 3.5 s would
        // otherwise be cut to 174.
        const int steps = static_cast<int>(seconds / 0.02f + 0.5f);
        for (int i = 0; i < steps; ++i) app.engine->Frame(0.02f);
    }
    int BlocksHeld() const {
        // Blocks are stored per level, so the sum counts them whatever their level.
        const std::vector<int>& blocks = scene.data->Player_Data().blocksPerLevel;
        return std::accumulate(blocks.begin(), blocks.end(), 0);
    }
    // Replaces the whole list with a single level, dropping whatever was held before.
    void HoldBlocks(int blocks) { scene.data->Player_Data().blocksPerLevel = {blocks}; }

    test::TestEngine app;
    test::ManagerScene scene{*app.engine};
    test::DormantScene dormant{*app.engine};
    GlobalUpgrade* global = nullptr;
};

/// Writes one float field the way a scene file would.
class OneFieldWriter : public FieldVisitor {
public:
    // Keeps a view of the name, not a copy, so the text must outlive the writer; a string literal
    // does.
    OneFieldWriter(std::string_view name, float value) : name_(name), value_(value) {}
    void Float(std::string_view name, float& field, const FieldLimits&) override {
        // Only a float field with this name is changed. If none matches, nothing is written and no
        // error is raised, so a misspelt name leaves the old value in place.
        if (name == name_) field = value_;
    }
    void Bool(std::string_view, bool&) override {}
    void Int32(std::string_view, std::int32_t&, const FieldLimits&) override {}
    void Int64(std::string_view, std::int64_t&, const FieldLimits&) override {}
    void Double(std::string_view, double&, const FieldLimits&) override {}
    void String(std::string_view, std::string&, const FieldLimits&) override {}
    void Enum(std::string_view, std::int64_t&, const EnumInfo&) override {}
    bool BeginRecord(std::string_view) override { return false; }
    void EndRecord() override {}
    void Array(std::string_view, ArrayAccess&, const FieldLimits&) override {}
    void Reference(std::string_view, ReferenceField&) override {}

private:
    std::string_view name_;
    float value_;
};

/// A one-cycle spot whose animator the test sets, as the scene does.
struct OneCycleBench : OneCycle_WorkSpot {
    using WorkSpot::anim;
};

void FueledFacilityTest::SetBaseWorkTime(Facility& facility, float seconds) {
    OneFieldWriter writer("baseWorkTime", seconds);
    facility.VisitFields(writer);
}

// The bonus divides the usual gap: 3.5 / 1.75 = 2 s.
TEST_F(FueledFacilityTest, WithGlobalSpeedOneAndThreeQuartersACycleStartsEveryTwoSeconds) {
    SetGlobalSpeed(1.75f);
    StorageFacility& logs = Storage("Logs", 20, 20);
    // Cycles of 1000 s cannot end during the test and six spots are more than it fills, so the
    // count of cycles under way equals the number started.
    ResourceFueledFacility& yard = Fueled(logs, 6, 1000.0f);
    Awaken();
    EXPECT_FLOAT_EQ(yard.timeToGetResource(), 2.0f);
    std::vector<int> started;
    for (int second = 1; second <= 7; ++second) {
        RunSeconds(1.0f);
        started.push_back(yard.OutputInProgress());
    }
    // Read once a second: starts at 2, 4 and 6 s raise the count at the second, fourth and sixth
    // reading. Three logs are gone, 20 - 3 = 17.
    EXPECT_EQ(started, (std::vector<int>{0, 1, 1, 2, 2, 3, 3}));
    EXPECT_EQ(logs.Current_Amount(), 17) << "one log per started cycle";
}

TEST_F(FueledFacilityTest, ACycleTakesItsInputAtTheStartAndAgainAtTheEnd) {
    StorageFacility& logs = Storage("Logs", 20, 10);
    StorageFacility& peeled = Storage("Peeled", 20, 0);
    Fueled(logs, 1, 1.0f, &peeled);
    Awaken();
    // The first log leaves when the cycle starts, 10 to 9. The cycle ends at 4.5 s and takes
    // another, which leaves 8 and yields one peeled unit. The run stops at 4.6 s, well before the
    // next start at 7 s.
    RunSeconds(3.5f);  // started at 3.5 s
    EXPECT_EQ(logs.Current_Amount(), 9);
    RunSeconds(1.1f);
    EXPECT_EQ(logs.Current_Amount(), 8);
    EXPECT_EQ(peeled.Current_Amount(), 1);
}

TEST_F(FueledFacilityTest, WithoutOutputStorageItMakesOneBlockPerUnitAndStopsAtTen) {
    struct Case {
        const char* what;
        int minAmount;
        int held;
        int blocksAfterOneCycle;
    };
    const Case cases[] = {
        {"one unit, one block", 1, 0, 1},
        {"three units, three blocks", 3, 0, 3},
    };
    for (const Case& c : cases) {
        StorageFacility& logs = Storage("Logs", 20, 20);
        ResourceFueledFacility& press = Fueled(logs, 1, 1.0f);
        // Set before waking, so the facility starts with the case's amount.
        press.minAmount = c.minAmount;
        Awaken();
        HoldBlocks(c.held);
        RunSeconds(3.5f + 1.1f);
        EXPECT_EQ(BlocksHeld(), c.blocksAfterOneCycle) << c.what;
        dormant.Awaken();
        // The old press and its logs must go before the next case, or they would go on making
        // blocks and spoil its count.
        app.engine->Destroy(press.GetGameObject());
        app.engine->Destroy(logs.GetGameObject());
        app.engine->Frame(0.02f);
    }
    StorageFacility& logs = Storage("Logs", 20, 20);
    ResourceFueledFacility& press = Fueled(logs, 2, 0.5f);
    Awaken();
    HoldBlocks(7);
    // Sixty seconds leave time for many more starts than the three that fit between 7 and 10
    // blocks, so it is the cap that stops the press, not the clock.
    RunSeconds(60.0f);
    EXPECT_EQ(BlocksHeld(), 10);
    EXPECT_FALSE(press.HasSpotReady(0.0f)) << "at ten blocks it takes no more input";
    EXPECT_EQ(logs.Current_Amount(), 20 - 3 * 2) << "three cycles, each taking a log twice";
}

TEST_F(FueledFacilityTest, CyclesUnderWayCountAgainstTheBlockCapAndAFullStorage) {
    // Two spots and cycles longer than the gap between starts: at 9 blocks only one may start, or
    // the second's block would be refused at the cap and its logs wasted.
    StorageFacility& logs = Storage("Logs", 20, 20);
    // The first cycle runs from 3.5 to 9.5 s, so it is still under way when the next start falls
    // due at 7 s. With 9 blocks held plus one in progress, that start must be refused.
    ResourceFueledFacility& press = Fueled(logs, 2, 6.0f);
    Awaken();
    HoldBlocks(9);
    RunSeconds(20.0f);
    EXPECT_EQ(BlocksHeld(), 10);
    EXPECT_EQ(logs.Current_Amount(), 18) << "one cycle only";
    EXPECT_EQ(press.OutputInProgress(), 0);

    StorageFacility& moreLogs = Storage("MoreLogs", 20, 20);
    // Four sockets with three filled leave room for one unit, the same situation as 9 of 10
    // blocks. The press above is already at its cap and stays idle meanwhile.
    StorageFacility& peeled = Storage("Peeled", 4, 3);
    Fueled(moreLogs, 2, 6.0f, &peeled);
    Awaken();
    RunSeconds(20.0f);
    EXPECT_EQ(peeled.Current_Amount(), 4);
    EXPECT_EQ(moreLogs.Current_Amount(), 18) << "the storage had room for one more cycle only";
}

TEST_F(FueledFacilityTest, BlocksMadePastTheCapWaitOnTheOffcutPile) {
    StorageFacility& logs = Storage("Logs", 20, 20);
    ResourceFueledFacility& press = Fueled(logs, 1, 1.0f);
    ResourcePile& pile = dormant.Dormant("Offcuts").AddComponent<ResourcePile>();
    press.resourcePile = Ref<ResourcePile>(&pile);
    Awaken();
    HoldBlocks(0);
    RunSeconds(3.6f);  // a cycle is under way
    // Raised after the start check has passed, so the finished block finds no room and must go to
    // the pile instead of being lost.
    HoldBlocks(10);    // the player got blocks elsewhere meanwhile
    RunSeconds(1.1f);
    EXPECT_EQ(BlocksHeld(), 10);
    EXPECT_EQ(pile.Pile_Amount(), 1);
    // Dropping to 4 makes room again; collecting moves the waiting block over, 4 + 1 = 5, and
    // empties the pile.
    HoldBlocks(4);
    pile.CollectAll();
    EXPECT_EQ(BlocksHeld(), 5);
    EXPECT_EQ(pile.Pile_Amount(), 0);
}

TEST_F(FueledFacilityTest, AFueledFacilityWithoutInputSaysSoAndStandsStill) {
    // Opened before the facility wakes, so that messages from its start-up are caught as well.
    LogCapture log;
    GameObject& object = dormant.Dormant("Orphan");
    ResourceFueledFacility& yard = object.AddComponent<ResourceFueledFacility>();
    yard.workSpots.emplace_back(&dormant.Dormant("Spot", &object).AddComponent<ResourceFueledWorkspot>());
    Awaken();
    // Long enough for starts at 3.5 and 7 s, had there been any input.
    RunSeconds(10.0f);
    EXPECT_TRUE(log.Contains("Fuelled facility 'Orphan' has no resourceStorage"));
    EXPECT_EQ(yard.OutputInProgress(), 0);
}

TEST_F(FueledFacilityTest, BadDataIsNamedAndTheSoundPartsOfTheChainKeepRunning) {
    LogCapture log;
    // A yard fed by a storage that can hold nothing, beside a sound one.
    StorageFacility& empty = Storage("NoSockets", 0, 5);
    StorageFacility& logs = Storage("Logs", 20, 20);
    StorageFacility& peeled = Storage("Peeled", 20, 0);
    ResourceFueledFacility& stuck = Fueled(empty, 1, 1.0f, &peeled);
    Fueled(logs, 1, 1.0f, &peeled);
    // A carrier whose spot names no path out.
    StorageFacility& stack = Storage("Stack", 4, 4);
    StorageWorker& carrier = static_cast<StorageWorker&>(*CarrierSpot(stack, "CarrierSpot", "Lost").worker);
    Awaken();
    RunSeconds(1.0f);
    // The end of the work clip is reported by hand; this is the moment the carrier would set out
    // and need its path.
    carrier.OnAnimationEvent("FinishWork");
    RunSeconds(20.0f);

    EXPECT_TRUE(log.Contains("Storage 'NoSockets' has no sockets"));
    EXPECT_TRUE(log.Contains("Worker 'Lost' has no workerPath"));
    EXPECT_EQ(stuck.OutputInProgress(), 0);
    EXPECT_EQ(empty.Current_Amount(), 0);
    // Both yards deliver here, but the stuck one has no input, so these units come from the sound
    // yard.
    EXPECT_GT(peeled.Current_Amount(), 2) << "the sound yard kept peeling";
    EXPECT_EQ(stack.Current_Amount(), 4) << "the lost carrier took nothing";
}

// --- The walkers that keep no place on their way -------------------------------------------------

TEST_F(FueledFacilityTest, WalkersThatReservedNothingKeepTheLineCountWithinItsPlaces) {
    Line& line = static_cast<Line&>(
        dormant.Path("Line", {Vector3(0.0f), Vector3(0.0f, 0.0f, 0.9f), Vector3(0.0f, 0.0f, 1.8f)}, true));
    std::vector<DeliveryWorker*> walkers;
    for (int i = 0; i < 3; ++i) walkers.push_back(&dormant.Dormant("Walker").AddComponent<DeliveryWorker>());
    Awaken();
    // None of these walkers reserved a place first, so joining has to count them: three walkers
    // fill the three points of the path.
    for (DeliveryWorker* walker : walkers) line.AddWorker(*walker, false);
    EXPECT_EQ(line.workerAmount, 3);
    EXPECT_TRUE(line.IsFull()) << "a full line must read full, or spots keep sending walkers";
    // Five calls on three walkers: the count must stop at 0, not fall to -2, or the line would
    // seem to have more places than it does.
    for (int i = 0; i < 5; ++i) line.GetWorker();
    EXPECT_EQ(line.workerAmount, 0) << "taking from an empty line gives back nothing";
    // A walker that did reserve is not counted twice when it joins.
    line.ReservePlace();
    // The reservation has already raised the count to 1, and joining must leave it there rather
    // than make it 2.
    line.AddWorker(*walkers[0], false);
    EXPECT_EQ(line.workerAmount, 1);
}

TEST_F(FueledFacilityTest, ACarrierTakesOneUnitAtThePickUpPointOrGoesHomeEmpty) {
    StorageFacility& stack = Storage("Stack", 16, 1);
    StorageSpot& spot = CarrierSpot(stack, "Spot", "Carrier");
    StorageWorker& carrier = static_cast<StorageWorker&>(*spot.worker);
    carrier.body = Ref<Rigidbody>(&carrier.GetGameObject().AddComponent<Rigidbody>());
    Waypoints& path =
        dormant.Path("Out", {Vector3(0.0f), Vector3(0.0f, 0.0f, 0.5f), Vector3(0.0f, 0.0f, 3.0f)});
    // Marks the middle point, 0.5 units out, as the place where the unit is taken.
    path.points[1]->pointType = Point::PointType::GetResource;
    spot.workerPath = Ref<Waypoints>(&path);
    Awaken();

    RunSeconds(0.6f);
    ASSERT_EQ(carrier.CurrentState(), Worker::WorkerState::Working) << "auto-restart set it working";
    carrier.OnAnimationEvent("FinishWork");
    EXPECT_EQ(carrier.CurrentState(), Worker::WorkerState::WalkingToFacility);
    // At the stack's speed of 2 the carrier covers about 2 units in this second, past the pick-up
    // at 0.5 but short of the end at 3, so it is still carrying the unit when checked.
    RunSeconds(1.0f);
    EXPECT_EQ(stack.Current_Amount(), 0);
    EXPECT_TRUE(carrier.CarriedResource()) << "it carries the unit it took";
    // An empty storage sends nobody out.
    EXPECT_FALSE(spot.AutoRestartCondition());
}

TEST_F(FueledFacilityTest, OneCycleClipsLastOneWorkCycle) {
    GameObject& facilityObject = dormant.Dormant("Works");
    Facility& works = facilityObject.AddComponent<Facility>();
    works.baseMovementSpeed = 2.0f;
    SetBaseWorkTime(works, 4.0f);
    GameObject& spotObject = dormant.Dormant("Bench", &facilityObject);
    Animator& spotAnim = spotObject.AddComponent<Animator>();
    OneCycleBench& spot = spotObject.AddComponent<OneCycleBench>();
    // Set before waking, because the spot's speed multiplier is checked straight after start-up.
    spot.anim = Ref<Animator>(&spotAnim);
    GameObject& workerObject = dormant.Dormant("Mason", &spotObject);
    Animator& workerAnim = workerObject.AddComponent<Animator>();
    OneCycle_Worker& mason = workerObject.AddComponent<OneCycle_Worker>();
    mason.anim = Ref<Animator>(&workerAnim);
    spot.worker = Ref<Worker>(&mason);
    works.workSpots.emplace_back(&spot);
    Awaken();
    // WorkTime = 4 / 2 = 2 s.
    EXPECT_FLOAT_EQ(spotAnim.GetFloat("Speed_Multiplier"), 0.5f);
    EXPECT_FLOAT_EQ(workerAnim.GetFloat("Speed_Multiplier"), 2.0f) << "idle: it walks at the spot's pace";
    // Even an empty resource pointer starts a cycle. The worker's multiplier follows in the next
    // frame, changing from its walking pace of 2 to 0.5.
    spot.Receive(std::shared_ptr<Resource>());
    app.engine->Frame(0.02f);
    EXPECT_FLOAT_EQ(workerAnim.GetFloat("Speed_Multiplier"), 0.5f) << "working: one clip, one cycle";
    // The spot times this cycle itself: the clip's end must not finish it a second time.
    mason.OnAnimationEvent("FinishWork");
    EXPECT_TRUE(spot.isWorking());
}

}  // namespace
}  // namespace nw
