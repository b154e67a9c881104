/*
 * Checks when the engine calls component hooks, and in what order, through creation, frames,
 * enabling, disabling and destruction, along with fixed steps, update lists and the transform
 * hierarchy. Probe components write "label.hook" lines through a global pointer into the fixture's
 * vector, and the tests compare that journal with the expected sequence. Update calls are counted,
 * or noted by label alone where order matters. Awake and OnEnable run as soon as a component joins
 * a live object, Start waits for the first frame, and destroyed objects leave when the frame ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/Engine.h"
#include "platform/Ref.h"
#include "platform/TypeRegistry.h"

namespace nw {
namespace {

// Points at the running test's calls vector and is null outside a test, so hooks that run while
// the fixture's engine is torn down record nothing.
std::vector<std::string>* journal = nullptr;

// Records its one-off hooks in the journal but only counts Update and FixedUpdate, so that running
// many frames does not flood the expected sequences.
class Probe : public Component {
    NW_COMPONENT(Probe)
public:
    std::string label = "probe";
    int order = 0;
    int fixedSteps = 0;
    int updates = 0;
    int ExecutionOrder() const override { return order; }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void Start() override { Note("Start"); }
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixedSteps; }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationFocus(bool focus) override { Note(focus ? "Focus" : "FocusLost"); }
    void OnApplicationQuit() override { Note("Quit"); }
    /// Counts the frames it runs into a counter the test owns, so it can be read after the probe is gone.
    Task Ticks(int& ticks) {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    }

private:
    void Note(const char* hook) {
        if (journal != nullptr) journal->push_back(label + "." + hook);
    }
};

class EngineLifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { journal = &calls; }
    void TearDown() override { journal = nullptr; }

    // On a live object Awake and OnEnable have already run when the label is set, so they are
    // noted as "probe". On a dormant object the label and order are in place before Awaken calls
    // any hook.
    Probe& AddProbe(GameObject& object, std::string label, int order = 0) {
        Probe& p = object.AddComponent<Probe>();
        p.label = std::move(label);
        p.order = order;
        return p;
    }

    // Declared before the engine and therefore destroyed after it.
    std::vector<std::string> calls;
    Engine engine;
};

TEST_F(EngineLifecycleTest, LiveObjectRunsHooksInOrderAndStartBeforeFirstFrame) {
    GameObject& object = engine.CreateGameObject("A");
    Probe& probe = object.AddComponent<Probe>();  // label is set after Awake ran
    EXPECT_EQ(calls, (std::vector<std::string>{"probe.Awake", "probe.OnEnable"}));
    engine.Frame(0.02f);
    EXPECT_EQ(calls.back(), "probe.Start");
    // A 0.02 second frame is exactly one fixed step long, and Start, Update and the fixed step all
    // happen within this first frame.
    EXPECT_EQ(probe.updates, 1);
    EXPECT_EQ(probe.fixedSteps, 1);
}

TEST_F(EngineLifecycleTest, AwakenRunsOnCreationByExecutionOrderThenEnablesThenStarts) {
    Scene& scene = engine.CreateScene("S");
    GameObject& a = engine.CreateDormant(scene, "A", nullptr);
    GameObject& b = engine.CreateDormant(scene, "B", nullptr);
    // The component with the higher order is added and awakened first, so only sorting by
    // ExecutionOrder can put "early" ahead of it.
    AddProbe(a, "late", 100);
    AddProbe(b, "early", 0);
    EXPECT_TRUE(calls.empty());
    // Awaken takes the objects as one batch: every Awake runs before the first OnEnable, so a
    // component may rely on the others being awake when it is enabled.
    engine.Awaken({&a, &b});
    EXPECT_EQ(calls,
              (std::vector<std::string>{"early.Awake", "late.Awake", "early.OnEnable", "late.OnEnable"}));
    engine.Frame(0.016f);
    // Four hooks from Awaken plus one Start for each of the two probes.
    EXPECT_EQ(calls.size(), 6u);
}

TEST_F(EngineLifecycleTest, InactiveObjectDefersOnCreationUntilFirstActivation) {
    Scene& scene = engine.CreateScene("S");
    GameObject& parent = engine.CreateDormant(scene, "Locked", nullptr);
    GameObject& child = engine.CreateDormant(scene, "Content", &parent.GetTransform());
    AddProbe(child, "content");
    // Only the parent is switched off. The child keeps its own active flag but counts as inactive
    // through its ancestor, so Awaken must hold back its hooks.
    parent.SetActive(false);
    engine.Awaken({&parent, &child});
    engine.Frame(0.02f);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());

    parent.SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"content.Awake", "content.OnEnable"}));
    engine.Frame(0.02f);
    EXPECT_EQ(calls.back(), "content.Start");
    parent.SetActive(false);
    EXPECT_EQ(calls.back(), "content.OnDisable");
    // A second activation enables the probe again, but Awake and Start run once in a component's
    // life.
    parent.SetActive(true);
    engine.Frame(0.02f);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "content.Awake"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "content.Start"), 1);
}

TEST_F(EngineLifecycleTest, HandlesReadEmptyOnceDestroyedAndMemoryGoesAtEndOfFrame) {
    GameObject& parent = engine.CreateGameObject("Parent");
    GameObject& child = engine.CreateGameObject("Child", &parent.GetTransform());
    Probe& probe = AddProbe(child, "child");
    Ref<Probe> probeRef(&probe);
    Ref<GameObject> childRef(&child);
    Ref<Transform> transformRef(&child.GetTransform());
    engine.Frame(0.02f);
    ASSERT_TRUE(probeRef);

    // Destroying the parent takes the child along. Handles and searches see nothing from this call
    // on, while OnDestroy and the removal from the scene wait for the end of the frame.
    engine.Destroy(parent);
    EXPECT_FALSE(probeRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(transformRef);
    EXPECT_EQ(engine.FindObjectOfType<Probe>(), nullptr);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "child.OnDestroy"), 0);
    engine.Frame(0.02f);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "child.OnDisable"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "child.OnDestroy"), 1);
    EXPECT_TRUE(engine.ActiveScene().AllObjects().empty());
}

// Whatever goes, an object or one of its components, is disabled and then destroyed, and its timed
// tasks stop from the call on; a sibling component left standing hears nothing and keeps running.
TEST_F(EngineLifecycleTest, DestroyDisablesThenDestroysAndStopsTasksAtOnce) {
    const auto hooksOf = [this](const std::string& label) {
        std::vector<std::string> hooks;
        for (const std::string& call : calls) {
            // The dot ends the label, so one label cannot match another that merely begins with
            // it.
            if (call.starts_with(label + ".")) hooks.push_back(call);
        }
        return hooks;
    };
    const std::vector<std::string> gone{"target.OnDisable", "target.OnDestroy"};
    for (const bool wholeObject : {true, false}) {
        SCOPED_TRACE(wholeObject ? "object destroyed" : "component destroyed");
        GameObject& object = engine.CreateGameObject("A");
        Probe& target = AddProbe(object, "target");
        Probe& sibling = AddProbe(object, "sibling");
        int targetTicks = 0;
        int siblingTicks = 0;
        target.StartCoroutine(target.Ticks(targetTicks));
        sibling.StartCoroutine(sibling.Ticks(siblingTicks));
        engine.Frame(0.02f);
        // Drops the creation and Start entries, leaving only what the destruction causes.
        calls.clear();

        // The test compares against the counts at this point, so it does not depend on how often a
        // task ran during the first frame.
        const int targetBefore = targetTicks;
        const int siblingBefore = siblingTicks;
        if (wholeObject) {
            engine.Destroy(object);
        } else {
            engine.Destroy(target);
        }
        // Five frames give a task that was wrongly left alive time to show, and give the surviving
        // sibling exactly five more ticks, one per NextFrame.
        for (int frame = 0; frame < 5; ++frame) engine.Frame(0.02f);
        EXPECT_EQ(targetTicks, targetBefore);
        EXPECT_EQ(hooksOf("target"), gone);
        if (wholeObject) {
            EXPECT_EQ(siblingTicks, siblingBefore);
            EXPECT_EQ(hooksOf("sibling"),
                      (std::vector<std::string>{"sibling.OnDisable", "sibling.OnDestroy"}));
        } else {
            EXPECT_EQ(siblingTicks, siblingBefore + 5);
            EXPECT_TRUE(hooksOf("sibling").empty());
            engine.Destroy(object);  // its task must not outlive the counter
            engine.Frame(0.02f);
        }
    }
}

TEST_F(EngineLifecycleTest, FixedStepsFollowGameTimeAndAreCapped) {
    GameObject& object = engine.CreateGameObject("A");
    Probe& probe = object.AddComponent<Probe>();
    // One second of game time holds 50 steps of 0.02 seconds, although the frames come at 60 per
    // second: the step count follows elapsed time, not frames.
    engine.RunFor(1.0, 1.0f / 60.0f);
    EXPECT_EQ(probe.fixedSteps, 50);
    EXPECT_NEAR(engine.Time().time, 1.0, 1e-6);

    // At time scale 0 game time stands still, so no steps fall due, while unscaled time runs on to
    // 2 seconds.
    engine.Time().timeScale = 0.0f;
    engine.RunFor(1.0);
    EXPECT_EQ(probe.fixedSteps, 50);
    EXPECT_NEAR(engine.Time().unscaledTime, 2.0, 1e-6);

    engine.Time().timeScale = 1.0f;
    // Raised above the 5 second stall so that the limit on frame length does not cut it first.
    // Five seconds would be 250 steps, and only the cap on steps per frame holds them back.
    engine.Time().maximumDeltaTime = 10.0f;
    engine.Frame(5.0f);  // a long stall: capped, the rest dropped
    EXPECT_EQ(probe.fixedSteps, 50 + engine.Time().maximumFixedStepsPerFrame);
    engine.Frame(0.02f);
    // Just one more step: the steps beyond the cap were dropped and are not caught up later.
    EXPECT_EQ(probe.fixedSteps, 50 + engine.Time().maximumFixedStepsPerFrame + 1);
}

TEST_F(EngineLifecycleTest, DisabledComponentSkipsUpdatesAndStartWaitsForEnable) {
    GameObject& object = engine.CreateGameObject("A");
    Probe& probe = object.AddComponent<Probe>();
    // Switched off before its first frame, so Start is still owed and has to wait until the probe
    // is enabled.
    probe.SetEnabled(false);
    engine.RunFor(0.1);
    EXPECT_EQ(probe.updates, 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "probe.Start"), 0);
    probe.SetEnabled(true);
    engine.Frame(0.02f);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "probe.Start"), 1);
    EXPECT_EQ(probe.updates, 1);

    // Disabled while waiting for its first frame: it starts once, when it is enabled again.
    Probe& late = AddProbe(engine.CreateGameObject("B"), "late");
    late.SetEnabled(false);
    engine.RunFor(0.1);
    late.SetEnabled(true);
    // Switching on, off and on again within one frame must not queue Start twice.
    late.SetEnabled(false);
    late.SetEnabled(true);
    engine.Frame(0.02f);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "late.Start"), 1);
    EXPECT_EQ(late.updates, 1);
}

TEST_F(EngineLifecycleTest, FocusAndQuitReachActiveComponents) {
    GameObject& object = engine.CreateGameObject("A");
    object.AddComponent<Probe>();
    GameObject& off = engine.CreateGameObject("Off");
    AddProbe(off, "off");
    off.SetActive(false);
    // Clears the creation hooks and the OnDisable of the second object, so only focus and quit
    // entries remain.
    calls.clear();
    engine.SetFocus(false);
    engine.Quit();
    // No frame runs in between, so both hooks are called from within SetFocus and Quit.
    EXPECT_EQ(calls, (std::vector<std::string>{"probe.FocusLost", "probe.Quit"}));
    EXPECT_TRUE(engine.QuitRequested());
}

class Spawner : public Component {
    NW_COMPONENT(Spawner)
public:
    Probe* spawned = nullptr;
    void Update() override {
        // The null check makes this spawn once, during the first Update.
        if (spawned == nullptr) spawned = &GetEngine().CreateGameObject("Spawned").AddComponent<Probe>();
    }
};

TEST_F(EngineLifecycleTest, ObjectsCreatedDuringUpdateJoinTheNextPass) {
    Spawner& spawner = engine.CreateGameObject("S").AddComponent<Spawner>();
    engine.Frame(0.02f);
    ASSERT_NE(spawner.spawned, nullptr);
    // The new probe is awake already, but the pass under way does not pick it up; its first Update
    // comes in the next frame.
    EXPECT_EQ(spawner.spawned->updates, 0);
    engine.Frame(0.02f);
    EXPECT_EQ(spawner.spawned->updates, 1);
}

// Overrides that call the base versions, as a component written for another engine might.
class CallsBase : public Component {
    NW_COMPONENT(CallsBase)
public:
    int updates = 0;
    int lateUpdates = 0;
    int fixedSteps = 0;
    void Update() override {
        Component::Update();
        ++updates;
    }
    void LateUpdate() override {
        Component::LateUpdate();
        ++lateUpdates;
    }
    void FixedUpdate() override {
        Component::FixedUpdate();
        ++fixedSteps;
    }
};

TEST_F(EngineLifecycleTest, AnOverrideThatCallsTheBaseKeepsItsHooks) {
    CallsBase& c = engine.CreateGameObject("A").AddComponent<CallsBase>();
    // With 0.02 second frames each hook is due once per frame, so a base call that took the
    // component off a list would leave its count below 100.
    for (int frame = 0; frame < 100; ++frame) engine.Frame(0.02f);
    EXPECT_EQ(c.updates, 100);
    EXPECT_EQ(c.lateUpdates, 100);
    EXPECT_EQ(c.fixedSteps, 100);
}

class FixedOnly : public Component {
    NW_COMPONENT(FixedOnly)
public:
    int fixedSteps = 0;
    void FixedUpdate() override { ++fixedSteps; }
};

// Inherits the fixed step and adds a late update.
class FixedAndLate : public FixedOnly {
    NW_COMPONENT(FixedAndLate)
public:
    void LateUpdate() override {}
};

// Its hook is private, as a component may declare it.
class PrivateUpdate : public Component {
    NW_COMPONENT(PrivateUpdate)
    void Update() override { ++updates; }

public:
    int updates = 0;
};

class NoHooks : public Component {
    NW_COMPONENT(NoHooks)
};

TEST_F(EngineLifecycleTest, ATypeIsInTheListsOfTheHooksItOverridesOnly) {
    // CreateComponent finds the type by its name, so it has to be registered first.
    engine.Types().RegisterComponent<FixedAndLate>();
    struct Case {
        const char* name;
        Component* component;
        // The hook lists the component should be in once it has started.
        bool update, lateUpdate, fixedUpdate;
    };
    GameObject& object = engine.CreateGameObject("A");
    // Created outside the table because its own counter is read at the end of the test.
    PrivateUpdate& privateUpdate = object.AddComponent<PrivateUpdate>();
    const Case cases[] = {
        {"fixed only", &object.AddComponent<FixedOnly>(), false, false, true},
        {"inherited fixed, own late", &object.AddComponent<FixedAndLate>(), false, true, true},
        // The loader makes components by type name.
        {"made by name", &object.AttachComponent(engine.Types().CreateComponent("FixedAndLate")), false, true,
         true},
        {"private update", &privateUpdate, true, false, false},
        {"no hooks", &object.AddComponent<NoHooks>(), false, false, false},
        {"calls the base", &object.AddComponent<CallsBase>(), true, true, true},
    };
    const auto lists = [this](const Component& c) {
        return std::vector<bool>{engine.IsInHookList(c, FrameHook::Update),
                                 engine.IsInHookList(c, FrameHook::LateUpdate),
                                 engine.IsInHookList(c, FrameHook::FixedUpdate)};
    };
    for (const Case& c : cases) {
        // Components join the hook lists when they start, not when they are added.
        EXPECT_EQ(lists(*c.component), (std::vector<bool>{false, false, false})) << c.name << ": not started";
    }
    for (int frame = 0; frame < 50; ++frame) engine.Frame(0.02f);
    for (const Case& c : cases) {
        EXPECT_EQ(lists(*c.component), (std::vector<bool>{c.update, c.lateUpdate, c.fixedUpdate})) << c.name;
        c.component->SetEnabled(false);
        // Disabling takes a component off its lists at once, without waiting for a frame.
        EXPECT_EQ(lists(*c.component), (std::vector<bool>{false, false, false})) << c.name << ": disabled";
        c.component->SetEnabled(true);
    }
    EXPECT_EQ(privateUpdate.updates, 50);
    // Row 1 holds the FixedAndLate component. Its count shows that a hook inherited from FixedOnly
    // is really called, once in each of the 50 frames.
    EXPECT_EQ(static_cast<FixedOnly*>(cases[1].component)->fixedSteps, 50);
}

// Notes each update in the journal, and may destroy or disable a victim when its turn comes.
template <int Kind>
class Noter : public Component {
    // Kind only makes separate types out of the same code, so the tests can tell the order of
    // types from the order of components within a type.
    NW_COMPONENT(Noter)
public:
    std::string label;
    Component* destroys = nullptr;
    Component* disables = nullptr;
    void Update() override {
        if (journal != nullptr) journal->push_back(label);
        // exchange clears the pointer before the call, so the victim is destroyed once and no
        // pointer to it is kept for later frames.
        if (destroys != nullptr) GetEngine().Destroy(*std::exchange(destroys, nullptr));
        if (disables != nullptr) std::exchange(disables, nullptr)->SetEnabled(false);
    }
};
using NoterA = Noter<0>;
using NoterB = Noter<1>;

TEST_F(EngineLifecycleTest, APassRunsTypeByTypeAndSkipsWhatLeftDuringIt) {
    // The unused pointer argument is there only so that the compiler can deduce T.
    const auto add = [this]<class T>(T*, const char* label) -> T& {
        T& c = engine.CreateGameObject(label).AddComponent<T>();
        c.label = label;
        return c;
    };
    // The types are interleaved on purpose: going by creation order alone would give b1, a1, b2,
    // a2, a3.
    NoterB& b1 = add(static_cast<NoterB*>(nullptr), "b1");
    NoterA& a1 = add(static_cast<NoterA*>(nullptr), "a1");
    NoterB& b2 = add(static_cast<NoterB*>(nullptr), "b2");
    NoterA& a2 = add(static_cast<NoterA*>(nullptr), "a2");
    NoterA& a3 = add(static_cast<NoterA*>(nullptr), "a3");
    engine.Frame(0.02f);
    // Types in the order their first component started, each type's components in the order they did.
    EXPECT_EQ(calls, (std::vector<std::string>{"b1", "b2", "a1", "a2", "a3"}));

    // Destroyed or disabled during the pass, of the same type later on or of a type yet to run: skipped.
    calls.clear();
    b1.destroys = &a2;
    a1.disables = &a3;
    b1.disables = &b2;
    // b1 runs first, destroying a2 and disabling b2, then a1 disables a3 just before its turn, so
    // only b1 and a1 are noted.
    engine.Frame(0.02f);
    EXPECT_EQ(calls, (std::vector<std::string>{"b1", "a1"}));

    // Re-enabled, a component joins at the end of its type's list.
    calls.clear();
    b2.SetEnabled(true);
    a3.SetEnabled(true);
    // With a3 already back behind a1, switching a1 off and on moves it to the end, giving a3, a1.
    // The order of the types does not change: B still runs before A.
    a1.SetEnabled(false);
    a1.SetEnabled(true);
    engine.Frame(0.02f);
    EXPECT_EQ(calls, (std::vector<std::string>{"b1", "b2", "a3", "a1"}));
}

TEST_F(EngineLifecycleTest, EachEngineRunsTypesInItsOwnOrder) {
    // The process has seen both types by now in some order; a new engine goes by its own first starts.
    Engine other;
    NoterA& a = other.CreateGameObject("a").AddComponent<NoterA>();
    NoterB& b = other.CreateGameObject("b").AddComponent<NoterB>();
    a.label = "a";
    b.label = "b";
    // Created in the opposite order from the other engine, so one type order shared by the process
    // would get one of the two wrong.
    NoterB& b0 = engine.CreateGameObject("b").AddComponent<NoterB>();
    NoterA& a0 = engine.CreateGameObject("a").AddComponent<NoterA>();
    b0.label = "b";
    a0.label = "a";
    other.Frame(0.02f);
    engine.Frame(0.02f);
    // Both engines write to the same journal: the first two entries come from the other engine's
    // frame, the last two from this one's.
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "b", "a"}));
}

TEST_F(EngineLifecycleTest, TransformHierarchyComposesAndReparentKeepsWorldPose) {
    GameObject& parent = engine.CreateGameObject("P");
    GameObject& child = engine.CreateGameObject("C", &parent.GetTransform());
    parent.GetTransform().SetLocalPosition({10, 0, 0});
    parent.GetTransform().SetLocalScale({2, 2, 2});
    child.GetTransform().SetLocalPosition({1, 0, 0});
    // The parent's scale applies to the child's offset before its position is added: 10 + 2 * 1 =
    // 12.
    EXPECT_NEAR(child.GetTransform().Position().x, 12.0f, 1e-5f);
    // With true the world pose is kept, so the parent's scale of 2 moves into the child's own
    // local scale.
    child.GetTransform().SetParent(nullptr, true);
    EXPECT_NEAR(child.GetTransform().Position().x, 12.0f, 1e-5f);
    EXPECT_NEAR(child.GetTransform().LocalScale().x, 2.0f, 1e-5f);
    EXPECT_EQ(engine.Find("C"), &child);
    // With false the local values stay as they are and the world pose follows the new parent. Find
    // and Path then need the parent's name in front.
    child.GetTransform().SetParent(&parent.GetTransform(), false);
    EXPECT_EQ(engine.Find("P/C"), &child);
    EXPECT_EQ(child.Path(), "P/C");
}

TEST_F(EngineLifecycleTest, CachedWorldRotationsFollowEveryAncestor) {
    Transform& root = engine.CreateGameObject("Root").GetTransform();
    Transform& middle = engine.CreateGameObject("Middle", &root).GetTransform();
    Transform& leaf = engine.CreateGameObject("Leaf", &middle).GetTransform();
    const auto yaw = [](float degrees) { return Quaternion(glm::radians(Vector3(0.0f, degrees, 0.0f))); };
    leaf.SetLocalRotation(yaw(10.0f));
    const auto expectYaw = [&](float degrees, const char* after) {
        // Read twice: the second read comes from the cache.
        for (int read = 0; read < 2; ++read) {
            // The dot product of two unit quaternions is 1 when they are equal. Forward is checked
            // too: a yaw turns +z towards +x, so its x is the sine of the angle.
            EXPECT_NEAR(glm::dot(leaf.Rotation(), yaw(degrees)), 1.0f, 1e-5f) << after;
            EXPECT_NEAR(leaf.Forward().x, std::sin(glm::radians(degrees)), 1e-5f) << after;
        }
    };
    expectYaw(10.0f, "at first");
    root.SetLocalRotation(yaw(30.0f));
    // Yaws about the same axis add up along the chain: 30 + 0 + 10 = 40.
    expectYaw(40.0f, "the root turned");
    middle.SetLocalRotation(yaw(-15.0f));
    expectYaw(25.0f, "the middle turned");
    (void)leaf.Position();  // a matrix read in between
    // The rotation must still be refreshed after the matrix read above: 0 - 15 + 10 = -5.
    root.SetRotation(yaw(0.0f));
    expectYaw(-5.0f, "the root turned back");
    // Leaving the middle out removes its -15 degrees, and the leaf keeps its local 10.
    leaf.SetParent(&root, false);
    expectYaw(10.0f, "moved up a level");
    // Changes to the new parent must reach the leaf's cached rotation as well: 90 + 10 = 100.
    root.SetLocalRotation(yaw(90.0f));
    expectYaw(100.0f, "the new parent turned");
}

}  // namespace
}  // namespace nw
