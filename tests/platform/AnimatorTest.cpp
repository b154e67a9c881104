/*
 * Checks a state machine that plays clips, moves between states on parameters or at a clip's end,
 * and raises the clips' timed events on the components of its object. Small helpers build
 * controllers in memory, a journal component records the events that arrive, and tests compare
 * that list and the current state after stepping time. Time moves either through engine frames or
 * by calling Advance directly. The last test loads the same kind of controller from files through
 * a scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "platform/Animator.h"
#include "platform/AssetDatabase.h"
#include "platform/Engine.h"
#include "platform/LogCapture.h"
#include "platform/RenderTypes.h"
#include "platform/TypeRegistry.h"
#include "support/TempDirectory.h"

namespace nw {
namespace {

// Keeps event names in order of arrival, repeats included, and can destroy its own object from
// inside the handler to test that case.
class EventJournal : public Component {
    NW_COMPONENT(EventJournal)
public:
    std::vector<std::string> events;
    std::string destroyOn;  // destroys its object when this event arrives
    void OnAnimationEvent(std::string_view name) override {
        // The name is copied into a string, since the view is not ours to keep, and recorded
        // before any destruction so the list still shows the event that caused it.
        events.emplace_back(name);
        if (name == destroyOn) GetEngine().Destroy(GetGameObject());
    }
};

AnimatorParameter Parameter(std::string name, AnimatorParameterType type, float value = 0.0f) {
    AnimatorParameter p;
    p.name = std::move(name);
    p.type = type;
    // The default is a float whatever the type, so a Trigger or Bool simply keeps 0 here.
    p.defaultValue = value;
    return p;
}

AnimatorState State(std::string name, float length, bool loop, std::vector<AnimationEvent> events = {}) {
    AnimatorState s;
    // The state and its clip share the name. This copy must come before the move below, or the
    // state would get an emptied string.
    s.name = name;
    s.clip.name = std::move(name);
    s.clip.length = length;
    s.clip.loop = loop;
    s.clip.events = std::move(events);
    return s;
}

// The time counts in seconds from the start of the clip, not as a fraction: 0.125 in a clip of
// 0.25 is its middle.
AnimationEvent EventAt(float time, std::string name) {
    AnimationEvent e;
    e.time = time;
    e.functionName = std::move(name);
    return e;
}

AnimatorTransition Transition(std::string from, std::string to, std::string trigger) {
    AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    // An empty trigger leaves the transition without conditions; the caller then gives it an exit
    // time as its reason to fire.
    if (!trigger.empty()) {
        AnimatorCondition c;
        c.parameter = std::move(trigger);
        t.conditions.push_back(c);
    }
    return t;
}

// An idle loop and a one-cycle work clip that raises "FinishWork" at its end and goes back to idle.
std::shared_ptr<AnimatorController> WorkerController() {
    auto c = std::make_shared<AnimatorController>();
    c->name = "WorkerAnimator";
    c->parameters = {Parameter("Work", AnimatorParameterType::Trigger),
                     Parameter("Walk", AnimatorParameterType::Trigger),
                     Parameter("Speed_Multiplier", AnimatorParameterType::Float, 1.0f)};
    c->defaultState = "Idle";
    c->states = {State("Idle", 1.0f, true), State("Work", 1.0f, false, {EventAt(1.0f, "FinishWork")})};
    // Playback of Work scales with this parameter, whose default of 1 leaves the speed unchanged.
    c->states[1].speedParameter = "Speed_Multiplier";
    AnimatorTransition back = Transition("Work", "Idle", "");
    back.hasExitTime = true;
    // "Any" lets Work start from whatever state is current, while the way back depends on the clip
    // reaching its exit time.
    c->transitions = {Transition("Any", "Work", "Work"), back};
    // Called once the lists are filled, because it prepares the controller from what they hold
    // now.
    c->Prepare();
    return c;
}

class AnimatorTest : public ::testing::Test {
protected:
    Engine engine;
    // Members are built in this order: the engine makes the object, and the object makes its
    // components. The journal sits beside the animator because events go to components of the same
    // object.
    GameObject& object = engine.CreateGameObject("Worker");
    Animator& animator = object.AddComponent<Animator>();
    EventJournal& journal = object.AddComponent<EventJournal>();

    std::vector<std::string> Events() const { return journal.events; }
};

TEST_F(AnimatorTest, TriggerFiresItsTransitionAndIsConsumed) {
    animator.runtimeAnimatorController = WorkerController();
    // The default state is current as soon as a controller is assigned, before any frame.
    EXPECT_TRUE(animator.IsInState("Idle"));
    animator.SetTrigger("Work");
    // The transition is taken first and the whole frame then goes to the new state, so Work stands
    // at 0.25 and not at 0.
    engine.Frame(0.25f);
    EXPECT_EQ(animator.CurrentStateName(), "Work");
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.25f);
    EXPECT_FALSE(animator.IsTriggerSet("Work"));

    // A trigger that no transition takes stays set until reset.
    animator.SetTrigger("Walk");
    engine.Frame(0.25f);
    EXPECT_TRUE(animator.IsTriggerSet("Walk"));
    animator.ResetTrigger("Walk");
    EXPECT_FALSE(animator.IsTriggerSet("Walk"));
    EXPECT_TRUE(animator.IsInState("Work"));
}

// Updates that find nothing changed skip the transition checks; every kind of change must still be seen:
// a trigger set after quiet frames, a parameter the controller does not declare set later, and a
// controller edited and prepared again while bound.
TEST_F(AnimatorTest, TransitionsSeeEveryChangeAfterQuietFrames) {
    std::shared_ptr<AnimatorController> controller = WorkerController();
    controller->states.push_back(State("Walk", 1.0f, true));
    // The condition names a parameter the controller does not declare. It is switched to IsTrue so
    // that a plain bool set later can satisfy it.
    AnimatorTransition walk = Transition("Any", "Walk", "Late");
    walk.conditions[0].mode = AnimatorConditionMode::IsTrue;
    controller->transitions.push_back(walk);
    {
        LogCapture log;  // "Late" is not declared
        controller->Prepare();
    }
    animator.runtimeAnimatorController = controller;
    // Quiet frames, so that the checks below start from an animator that has found nothing to do.
    for (int i = 0; i < 3; ++i) engine.Frame(0.1f);
    animator.SetFloat("Speed_Multiplier", 1.0f);  // the value it had
    engine.Frame(0.1f);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    animator.SetTrigger("Work");
    engine.Frame(0.1f);
    EXPECT_EQ(animator.CurrentStateName(), "Work");
    // 1.2 seconds in total, more than the one-second clip, so Work ends and returns to Idle by
    // exit time.
    for (int i = 0; i < 12; ++i) engine.Frame(0.1f);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");

    {
        LogCapture log;
        // Setting it creates the parameter on this animator, and the waiting "Late" transition
        // must notice.
        animator.SetBool("Late", true);
    }
    engine.Frame(0.1f);
    EXPECT_EQ(animator.CurrentStateName(), "Walk");

    // Edited while bound, the new parameter first, so every declared one moves up a place.
    controller->parameters.insert(controller->parameters.begin(),
                                  Parameter("Rest", AnimatorParameterType::Bool));
    // The insertion moves "Work" from place 0 to 1, so a condition that kept its old position
    // would read "Rest" instead.
    controller->transitions.push_back(Transition("Walk", "Idle", "Rest"));
    controller->Prepare();
    for (int i = 0; i < 3; ++i) engine.Frame(0.1f);
    // "Late" is still true and no condition for leaving holds, so preparing again must neither
    // lose the value nor disturb the state.
    EXPECT_EQ(animator.CurrentStateName(), "Walk");
    {
        LogCapture log;  // the animator took up the controller before "Rest" was declared
        // Turned off before the way to Idle opens; left on, the transition from "Any" would pull
        // the animator back into Walk.
        animator.SetBool("Late", false);
        animator.SetBool("Rest", true);
    }
    engine.Frame(0.1f);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    animator.SetTrigger("Work");
    engine.Frame(0.1f);
    EXPECT_EQ(animator.CurrentStateName(), "Work");
}

TEST_F(AnimatorTest, ExitTimeReturnsToTheDefaultStateCarryingTheRestOfTheFrame) {
    animator.runtimeAnimatorController = WorkerController();
    animator.SetTrigger("Work");
    for (int i = 0; i < 3; ++i) engine.Frame(0.25f);
    EXPECT_TRUE(animator.IsInState("Work"));
    EXPECT_TRUE(Events().empty());

    // Work stood at 0.75, so this step reaches 1.25: the clip ends at 1, its event is raised, and
    // the remaining 0.25 is spent in Idle.
    animator.Advance(0.5f);
    EXPECT_EQ(Events(), std::vector<std::string>{"FinishWork"});
    EXPECT_TRUE(animator.IsInState("Idle"));
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.25f);
    // Two seconds of idling must not raise the finished clip's event again.
    for (int i = 0; i < 8; ++i) engine.Frame(0.25f);
    EXPECT_EQ(Events().size(), 1u);

    // A second cycle raises it again, once.
    animator.SetTrigger("Work");
    // Four quarters land exactly on the clip's end, and the event at that very time must still be
    // raised within these frames.
    for (int i = 0; i < 4; ++i) engine.Frame(0.25f);
    EXPECT_EQ(Events().size(), 2u);
}

// One clip played with a list of steps, and the event names expected in order. The label becomes
// part of the test's name, so it may hold just letters, digits and underscores.
struct ClipCase {
    const char* label;
    bool loop;
    float length;
    std::vector<AnimationEvent> events;
    float speedMultiplier;
    std::vector<float> frames;
    std::vector<std::string> expected;
};

class AnimatorClipTest : public AnimatorTest, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(AnimatorClipTest, RaisesEachEventOncePerPass) {
    const ClipCase& c = GetParam();
    auto controller = std::make_shared<AnimatorController>();
    // There is one state and no transition, so what is recorded comes from this clip's own passes.
    controller->states = {State("Clip", c.length, c.loop, c.events)};
    controller->states[0].speedParameter = "Speed_Multiplier";
    animator.runtimeAnimatorController = controller;
    // This controller declares no parameters, so setting the value creates it, and the state's
    // speed must follow it all the same.
    animator.SetFloat("Speed_Multiplier", c.speedMultiplier);
    // Advance is called directly, so the animator gets exactly the listed step lengths.
    for (float seconds : c.frames) animator.Advance(seconds);
    EXPECT_EQ(Events(), c.expected);
}

// The times are exact in binary, so passes end exactly on a step. In the start and end case, two
// seconds of a one-second loop raise Begin at 0, End and Begin at 1, then End and Begin at 2: five
// events. At double speed four steps of 0.25 cover two clip seconds, so Step comes at 0.5 and 1.5.
// One step of 1.0 over a 0.25 loop makes four passes with two events each. A clip that does not
// loop stays at its end and raises nothing more.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorClipTest,
    ::testing::Values(
        ClipCase{"OneCycleEndsExactlyOnTheLastFrame",
                 false,
                 1.0f,
                 {EventAt(1.0f, "FinishWork")},
                 1.0f,
                 {0.5f, 0.5f, 0.5f, 0.5f},
                 {"FinishWork"}},
        ClipCase{
            "OneCycleShortOfItsEnd", false, 1.0f, {EventAt(1.0f, "FinishWork")}, 1.0f, {0.5f, 0.25f}, {}},
        ClipCase{"LoopStartAndEndEvents",
                 true,
                 1.0f,
                 {EventAt(0.0f, "Begin"), EventAt(1.0f, "End")},
                 1.0f,
                 {0.5f, 0.5f, 0.5f, 0.5f},
                 {"Begin", "End", "Begin", "End", "Begin"}},
        ClipCase{"SpeedParameterDoublesTheRate",
                 true,
                 1.0f,
                 {EventAt(0.5f, "Step")},
                 2.0f,
                 {0.25f, 0.25f, 0.25f, 0.25f},
                 {"Step", "Step"}},
        ClipCase{"OneFrameSpansSeveralLoops",
                 true,
                 0.25f,
                 {EventAt(0.125f, "Hit"), EventAt(0.25f, "Lift")},
                 1.0f,
                 {1.0f},
                 {"Hit", "Lift", "Hit", "Lift", "Hit", "Lift", "Hit", "Lift"}},
        ClipCase{"ZeroLengthLoopRaisesOnce",
                 true,
                 0.0f,
                 {EventAt(0.0f, "Pose")},
                 1.0f,
                 {0.25f, 0.25f, 0.25f},
                 {"Pose"}},
        ClipCase{"NegativeSpeedHoldsStill", true, 1.0f, {EventAt(0.5f, "Step")}, -1.0f, {1.0f, 1.0f}, {}}),
    [](const ::testing::TestParamInfo<ClipCase>& info) { return std::string(info.param.label); });

TEST_F(AnimatorTest, EventsReachEveryComponentAndStopWhenAHandlerDestroysTheObject) {
    EventJournal& second = object.AddComponent<EventJournal>();
    // This journal was added after the first, so both are on the object when the event arrives and
    // both must record it before the object is destroyed.
    second.destroyOn = "Hit";
    auto controller = std::make_shared<AnimatorController>();
    controller->states = {State("Swing", 0.25f, true, {EventAt(0.125f, "Hit")})};
    animator.runtimeAnimatorController = controller;
    // One second over a loop of 0.25 would raise Hit four times; the destruction during the first
    // pass has to stop the rest.
    animator.Advance(1.0f);
    EXPECT_EQ(Events(), std::vector<std::string>{"Hit"});
    EXPECT_EQ(second.events, std::vector<std::string>{"Hit"});
    // Runs after the last look at the journals, because the destroyed object may be released
    // during a frame and the references would then dangle.
    engine.Frame(0.25f);
}

TEST_F(AnimatorTest, BadInputGetsSaneResultsAndLogLines) {
    LogCapture log;
    // Without a controller parameters are only kept.
    animator.SetInteger("Rock", 3);
    EXPECT_EQ(animator.GetInteger("Rock"), 3);
    EXPECT_EQ(animator.CurrentStateName(), "");
    engine.Frame(0.25f);

    animator.runtimeAnimatorController = WorkerController();
    EXPECT_FALSE(animator.HasParameter("Missing"));
    EXPECT_EQ(animator.GetFloat("Missing"), 0.0f);
    EXPECT_FALSE(animator.GetBool("Missing"));
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed_Multiplier"), 1.0f);

    animator.SetBool("Working", true);  // partial data: created, with a note
    EXPECT_TRUE(animator.GetBool("Working"));
    EXPECT_TRUE(log.Contains("'Working' is not declared"));

    animator.SetBool("Speed_Multiplier", true);
    // The same mistake twice gives one log line, and the float keeps its value of 1.
    animator.SetBool("Speed_Multiplier", true);
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed_Multiplier"), 1.0f);
    EXPECT_EQ(log.Count("is a Float, not a Bool"), 1);

    animator.speed = std::numeric_limits<float>::quiet_NaN();
    animator.Advance(0.5f);
    EXPECT_EQ(animator.NormalizedTime(), 0.0f);
    EXPECT_TRUE(log.Contains("holds still"));
    // A valid speed is restored first, so that the infinite and negative steps are what gets
    // ignored.
    animator.speed = 1.0f;
    animator.Advance(std::numeric_limits<float>::infinity());
    animator.Advance(-1.0f);
    EXPECT_EQ(animator.NormalizedTime(), 0.0f);

    animator.Play("Nowhere");
    EXPECT_TRUE(log.Contains("no state 'Nowhere'"));
    // Asking for an unknown state leaves the current one playing.
    EXPECT_TRUE(animator.IsInState("Idle"));

    // A clip far shorter than a frame raises a capped number of cycles.
    auto blur = std::make_shared<AnimatorController>();
    // A length of 1e-5 in a one-second step would mean about 100,000 passes, each raising an
    // event.
    blur->states = {State("Blur", 1e-5f, true, {EventAt(0.0f, "Tick")})};
    animator.runtimeAnimatorController = blur;
    animator.Advance(1.0f);
    // The extra one allows for the event at time 0 when the clip starts, on top of one for each
    // capped pass.
    EXPECT_LE(journal.events.size(), static_cast<std::size_t>(Animator::kMaximumCyclesPerUpdate) + 1);
    EXPECT_TRUE(log.Contains("loops more than"));
}

TEST(AnimatorAssetTest, LoadsFromSceneDataAndRepairsMistakes) {
    test::TempDirectory temp;
    // The directories must exist first, since an output file stream does not create them.
    std::filesystem::create_directories(temp.Path() / "config");
    std::filesystem::create_directories(temp.Path() / "scenes");
    // Holds two deliberate mistakes: an event at 1.5 in a clip one second long, and a transition
    // from "Wrok", which names no state. The stream is a temporary, so the file is closed before
    // the engine reads it.
    std::ofstream(temp.Path() / "config/WorkerAnimator.json") << R"({"type": "AnimatorController", "fields": {
        "parameters": [{"name": "Work", "type": "Trigger"},
                       {"name": "Speed_Multiplier", "type": "Float", "defaultValue": 1.0}],
        "defaultState": "Idle",
        "states": [
            {"name": "Idle", "clip": {"name": "Idle", "length": 1.0, "loop": true}},
            {"name": "Work", "speedParameter": "Speed_Multiplier",
             "clip": {"name": "Work", "length": 1.0, "loop": false,
                      "events": [{"time": 1.5, "functionName": "FinishWork"}]}}],
        "transitions": [
            {"from": "Any", "to": "Work", "conditions": [{"parameter": "Work", "mode": "IsTrue"}]},
            {"from": "Work", "to": "Idle", "hasExitTime": true, "exitTime": 1.0},
            {"from": "Wrok", "to": "Idle", "hasExitTime": true}]}})";
    std::ofstream(temp.Path() / "scenes/Main.json") << R"({"objects": [{"name": "Worker", "components": [
        {"type": "Animator", "fields": {"runtimeAnimatorController": {"asset": "WorkerAnimator"}, "speed": 2.0}},
        {"type": "EventJournal"}]}]})";

    // In place before loading, because the mistakes are reported while the scene and its
    // controller are read.
    LogCapture log;
    Engine::Options options;
    options.assetDirectory = temp.Path();
    Engine engine(std::move(options));
    // Types must be registered before LoadScene, which creates components from the type names in
    // the file.
    RegisterRenderTypes(engine.Types());
    engine.Types().RegisterComponent<EventJournal>();
    ASSERT_TRUE(engine.LoadScene("Main"));
    EXPECT_TRUE(log.Contains("'Wrok'"));
    EXPECT_TRUE(log.Contains("outside the clip"));

    GameObject* worker = engine.Find("Worker");
    // A fatal check, because the pointer is used right after it.
    ASSERT_NE(worker, nullptr);
    Animator* animator = worker->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->IsInState("Idle"));
    animator->SetTrigger("Work");
    animator->SetFloat("Speed_Multiplier", 2.0f);
    engine.Frame(0.125f);  // speed 2 x multiplier 2: this frame plays the whole one-second clip
    // The clip moves 0.125 x 2 x 2 = 0.5 seconds per frame, so two frames add up to its full
    // second.
    engine.Frame(0.125f);
    // The event written past the end still arrives, once, within a single pass of the clip.
    EXPECT_EQ(worker->GetComponent<EventJournal>()->events, std::vector<std::string>{"FinishWork"});
    EXPECT_TRUE(animator->IsInState("Idle"));
}

}  // namespace
}  // namespace nw
