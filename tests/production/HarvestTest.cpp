/*
 * Builds a small logging camp in code and steps the engine through it to check how trees are
 * felled, stored, handed out and grown back. The fixture wires a global upgrade object, a log pile
 * and a harvest manager, and its helpers add trees, workers and upgrade lines to them. Tests set
 * everything up on dormant objects, call Awaken, and then advance time with Step. Felling shows in
 * two places: the tree's harvested flag and the amount in the pile. Trees reach the workers
 * through the manager's treeList, so a change to that list changes what can be handed out or
 * regrown.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/Animator.h"
#include "platform/LogCapture.h"
#include "platform/NavMeshAgent.h"
#include "production/DragWorker.h"
#include "production/Harvest.h"
#include "production/HarvestManager.h"
#include "production/StorageFacility.h"
#include "progression/base/GlobalUpgrade.h"
#include "support/DormantScene.h"
#include "support/ManagerScene.h"

namespace nw {
namespace {

// Objects made by the helpers stay dormant until Awaken, so a test can fill in status, upgrades
// and links first. A test that adds a tree later must call Awaken again, as the drop and health
// tests do.
class HarvestTest : public ::testing::Test {
protected:
    HarvestTest() {
        GameObject& globals = dormant.Dormant("Globals");
        global = &globals.AddComponent<GlobalUpgrade>();
        scene.game->globalUpgrade = Ref<GlobalUpgrade>(global);
        GameObject& pile = dormant.Dormant("LogPile");
        storage = &pile.AddComponent<StorageFacility>();
        for (int i = 0; i < 100; ++i) storage->socketArray.emplace_back(&dormant.Dormant("Log", &pile));
        scene.game->cycleStartStorageFacility = Ref<StorageFacility>(storage);
        manager = &dormant.Dormant("Harvest").AddComponent<HarvestManager>();
    }

    /// A global upgrade whose level 0 gives `value` of `type`.
    void SetGlobal(UpgradeType type, float value) {
        // Both levels hold the same number, so the result does not depend on which of the two is
        // read.
        Upgradable& line = dormant.Dormant("Global").AddComponent<Upgradable>();
        line.upgradesSO = std::make_shared<UpgradesSO>();
        line.upgradesSO->upgradesInfo.price = {1, 2};
        Upgrade upgrade;
        upgrade.type = type;
        upgrade.values = {value, value};
        line.upgradesSO->upgradesInfo.upgrades.push_back(upgrade);
        global->globalUpgradesArray.emplace_back(&line);
    }

    // The name takes the list size before the tree is added, so the first tree is Palm0, which the
    // health test looks for in the log. Each tree gets its own status object, so health and drop
    // can differ from tree to tree.
    Harvest& Tree(Vector3 at, float health = 3.0f, float drop = 1.0f) {
        GameObject& object = dormant.Dormant("Palm" + std::to_string(manager->treeList.size()));
        object.GetTransform().SetPosition(at);
        Harvest& tree = object.AddComponent<Harvest>();
        tree.status = std::make_shared<HarvestableSO>();
        tree.status->harvestHealth = health;
        tree.status->harvestResourceDrop = drop;
        manager->treeList.emplace_back(&tree);
        return tree;
    }

    // The stopping distance of 0.5 decides what counts as within reach in these tests: a tree 0.3
    // away needs no walk, one 50 away does.
    LumberWorker& Lumber(Vector3 at) {
        GameObject& object = dormant.Dormant("Lumber");
        object.GetTransform().SetPosition(at);
        object.AddComponent<Animator>();
        NavMeshAgent& agent = object.AddComponent<NavMeshAgent>();
        agent.stoppingDistance = 0.5f;
        LumberWorker& worker = object.AddComponent<LumberWorker>();
        worker.navAgent = Ref<NavMeshAgent>(&agent);
        return worker;
    }

    void Awaken() { dormant.Awaken(); }
    // One step is 0.02 seconds, so 50 steps make one second.
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) app.engine->Frame(0.02f);
    }
    // Follows every entry of treeList without a null check, so it must not be used once a test has
    // put an empty reference in the list.
    int Standing() const {
        int standing = 0;
        for (const Ref<Harvest>& tree : manager->treeList) standing += tree->harvested ? 0 : 1;
        return standing;
    }

    // The engine has to be declared before the scene helpers, because members are built in
    // declaration order and both take a reference to it.
    test::TestEngine app;
    test::ManagerScene scene{*app.engine};
    test::DormantScene dormant{*app.engine};
    GlobalUpgrade* global = nullptr;
    StorageFacility* storage = nullptr;
    HarvestManager* manager = nullptr;
};

TEST_F(HarvestTest, FelledTreesGrowBackOnlyOnceNoMoreThanHalfStand) {
    for (int i = 0; i < 10; ++i) Tree(Vector3(static_cast<float>(i), 0.0f, 0.0f));
    Awaken();
    Step();
    std::vector<int> standingAfterEach;
    // Each index from 9 down to 3 is hit once, so a tree that has grown back is not felled a
    // second time. Seven passes are seven fells, and at a drop of 1 they give the 7 logs checked
    // below.
    for (int i = 9; i >= 3; --i) {
        // Writing the health directly fells the tree without a worker; the step that follows
        // notices it.
        manager->treeList[static_cast<std::size_t>(i)]->health = 0.0f;
        Step();
        standingAfterEach.push_back(Standing());
    }
    // Down to 6 standing nothing grows; the fell that leaves 5 grows one back, and so on.
    EXPECT_EQ(standingAfterEach, (std::vector<int>{9, 8, 7, 6, 6, 6, 6}));
    EXPECT_EQ(storage->Current_Amount(), 7) << "every felled tree gave its wood";
}

TEST_F(HarvestTest, AnAssignedTreeIsNeverHandedToAnotherWorker) {
    Tree(Vector3(0.0f, 0.0f, 4.0f));
    Tree(Vector3(3.0f, 0.0f, 4.0f));
    // Three workers share two trees, so at least one has to go without at any moment.
    std::vector<LumberWorker*> workers{&Lumber(Vector3(0.0f)), &Lumber(Vector3(1.0f, 0.0f, 0.0f)),
                                       &Lumber(Vector3(2.0f, 0.0f, 0.0f))};
    SetGlobal(UpgradeType::Speed, 4.0f);
    Awaken();
    int felled = 0;
    for (int step = 0; step < 3000; ++step) {
        Step();
        // The set keeps distinct trees while busy counts workers that have one. Two workers on the
        // same tree would give a set of 1 against a busy count of 2.
        std::set<const Harvest*> targets;
        int busy = 0;
        for (LumberWorker* worker : workers) {
            if (const Harvest* tree = worker->currentHarvest.Get()) {
                ++busy;
                targets.insert(tree);
                EXPECT_FALSE(tree->harvested) << "step " << step;
            }
            // Stands in for the animation event that lands a blow, once per step for as long as
            // the worker may harvest.
            if (worker->CanHarvest()) worker->HitHarvest();
        }
        ASSERT_EQ(static_cast<int>(targets.size()), busy) << "two workers on one tree at step " << step;
        felled = storage->Current_Amount();
    }
    EXPECT_GT(felled, 10) << "the trees kept falling and growing back";
}

TEST_F(HarvestTest, AFelledTreeGivesTheWholePartOfItsDrop) {
    struct Case {
        float drop;
        int stored;
    };
    // The fraction is cut, not rounded: 2.9 stores 2 and 0.5 stores nothing. NaN and negative
    // drops also store nothing, yet the tree still counts as harvested.
    const Case cases[] = {{2.9f, 2}, {1.0f, 1}, {0.5f, 0}, {NAN, 0}, {-4.0f, 0}};
    for (const Case& c : cases) {
        Harvest& tree = Tree(Vector3(0.0f), 3.0f, c.drop);
        manager->treeList.clear();  // no regrowth in the way
        Awaken();
        // All cases share one pile, so each compares against the amount just before its own fell.
        const int before = storage->Current_Amount();
        tree.health = 0.0f;
        Step();
        EXPECT_TRUE(tree.harvested) << c.drop;
        EXPECT_EQ(storage->Current_Amount() - before, c.stored) << c.drop;
    }
}

TEST_F(HarvestTest, ATreeWithNonsenseHealthSaysSoAndStandsWithHealthOne) {
    LogCapture log;
    // Zero, NaN, negative and infinite health are all refused. Four messages after five steps mean
    // one per tree, not one per step.
    for (float health : {0.0f, NAN, -2.0f, INFINITY}) Tree(Vector3(0.0f), health);
    Awaken();
    Step(5);
    EXPECT_EQ(log.Count("harvestHealth"), 4);
    EXPECT_TRUE(log.Contains("Tree 'Palm0'"));
    for (const Ref<Harvest>& tree : manager->treeList) {
        EXPECT_FALSE(tree->harvested);
        EXPECT_EQ(tree->health, 1.0f);
    }
    // A tree given no data at all falls to one blow and grows back sound.
    Harvest& bare = Tree(Vector3(0.0f));
    bare.status.reset();
    Awaken();
    EXPECT_EQ(bare.health, 1.0f);
}

TEST_F(HarvestTest, MissingTreesAreNamedAtLoadAndNeverHandedOut) {
    LogCapture log;
    Harvest& sound = Tree(Vector3(0.0f));
    manager->treeList.emplace_back();  // a tree the scene named but does not have
    Awaken();
    EXPECT_TRUE(log.Contains("HarvestManager 'Harvest': 1 of its 2 trees are missing"));
    // Asks more often than the list has entries, so the empty one would come up if it were not
    // skipped. Null is a valid answer here.
    for (int i = 0; i < 4; ++i) {
        Harvest* next = manager->GetNextTree();
        EXPECT_TRUE(next == nullptr || next == &sound) << i;
    }
    sound.health = 0.0f;
    Step();
    EXPECT_EQ(storage->Current_Amount(), 1) << "the sound tree still gives its wood";
}

TEST_F(HarvestTest, WorkersWalkAndAnimateAtTheGlobalSpeedFromTheNextStep) {
    // At 50 units the tree stays out of reach for the whole test, so the worker is still walking
    // when its distance is measured.
    Tree(Vector3(0.0f, 0.0f, 50.0f));
    LumberWorker& worker = Lumber(Vector3(0.0f));
    SetGlobal(UpgradeType::Speed, 2.0f);
    Awaken();
    Step();
    const NavMeshAgent& agent = *worker.navAgent;
    const Animator& animator = *worker.GetGameObject().GetComponent<Animator>();
    EXPECT_FLOAT_EQ(agent.speed, 2.0f);
    // Both checked multipliers fit 1.2 + 0.1 x speed: speed 2 gives 1.4 and speed 5 gives 1.7.
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed_Multiplier"), 1.4f);
    EXPECT_TRUE(animator.GetBool("walk"));
    const float z0 = worker.GetTransform().Position().z;
    Step(50);
    EXPECT_NEAR(worker.GetTransform().Position().z - z0, 2.0f, 0.05f) << "one second at speed 2";

    // Changes the upgrade in place after waking, which shows that the speed is read again while
    // running and not fixed at load.
    global->globalUpgradesArray.back()->upgradesSO->upgradesInfo.upgrades[0].values = {5.0f, 5.0f};
    Step();
    EXPECT_FLOAT_EQ(agent.speed, 5.0f);
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed_Multiplier"), 1.7f);
}

TEST_F(HarvestTest, AWorkerWithinReachChopsWithTheGlobalHarvestSpeed) {
    Harvest& tree = Tree(Vector3(0.0f, 0.0f, 0.3f), 5.0f);
    LumberWorker& worker = Lumber(Vector3(0.0f));
    SetGlobal(UpgradeType::HarvestSpeed, 2.0f);
    Awaken();
    Step();
    ASSERT_EQ(worker.currentHarvest.Get(), &tree);
    EXPECT_TRUE(worker.CanHarvest());
    // The first step gives the worker its tree; the animator flags are checked after a second one.
    Step();
    const Animator& animator = *worker.GetGameObject().GetComponent<Animator>();
    EXPECT_TRUE(animator.GetBool("harvesting"));
    EXPECT_FALSE(animator.GetBool("walk"));
    worker.OnAnimationEvent("HitHarvest");
    worker.OnAnimationEvent("HitHarvest");
    // Each blow takes the global harvest speed of 2, so 5 falls to 1 after two. The third brings
    // it below zero and the next step fells the tree.
    EXPECT_FLOAT_EQ(tree.health, 1.0f);
    worker.OnAnimationEvent("HitHarvest");
    Step();
    EXPECT_EQ(storage->Current_Amount(), 1);
    // With no tree left standing the felled one grows back at once, and the worker takes it again.
    EXPECT_FALSE(tree.harvested);
    EXPECT_FLOAT_EQ(tree.health, 5.0f);
    Step();
    EXPECT_EQ(worker.currentHarvest.Get(), &tree);
}

}  // namespace
}  // namespace nw
