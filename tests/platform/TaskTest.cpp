/*
 * Drives coroutines written as Task methods on a small component and checks when their stretches
 * run. StartCoroutine runs a body up to its first wait and hands back a Coroutine; later stretches
 * run only as the test steps the engine with Frame or RunFor. The bodies append to the runner's
 * log, so its entries show how far a task got. Other tests end tasks through their owner, by
 * deactivation or by StopCoroutine, and then let time pass to show that nothing resumes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"

namespace nw {
namespace {

class Runner : public Component {
    NW_COMPONENT(Runner)
public:
    std::vector<std::string> log;

    Task Steps() {
        log.push_back("first");
        co_await NextFrame{};
        log.push_back("next frame");
        co_await WaitSeconds{1.0};
        log.push_back("one second");
        co_await Nested();
        log.push_back("after nested");
    }
    Task Nested() {
        log.push_back("nested start");
        co_await EndOfFrame{};
        log.push_back("nested end");
    }
    Task Unscaled() {
        co_await WaitUnscaledSeconds{0.5};
        log.push_back("unscaled");
    }
    Task Until(const bool* flag) {
        co_await WaitUntil{[flag] { return *flag; }};
        log.push_back("until");
    }
    Task DestroysOwner() {
        log.push_back("destroying");
        // The owner is destroyed while its own task is on the stack. The body still runs on to the
        // next co_await, and the suspension there has to be final.
        GetEngine().Destroy(GetGameObject());
        co_await NextFrame{};
        log.push_back("must not run");
    }
};

class TaskTest : public ::testing::Test {
protected:
    Engine engine;
    Runner& runner = engine.CreateGameObject("R").AddComponent<Runner>();
};

TEST_F(TaskTest, FirstStretchRunsInsideStartThenFollowsItsAwaits) {
    Coroutine c = runner.StartCoroutine(runner.Steps());
    EXPECT_EQ(runner.log, (std::vector<std::string>{"first"}));
    EXPECT_TRUE(c.IsRunning());
    engine.Frame(0.1f);
    EXPECT_EQ(runner.log.back(), "next frame");
    // The one-second wait begins in the frame just run, so 0.8 s leaves it short and a further 0.3
    // s brings it to 1.1 s.
    engine.RunFor(0.8, 0.1f);
    EXPECT_EQ(runner.log.back(), "next frame");
    engine.RunFor(0.3, 0.1f);
    // The nested task starts in the same stretch and ends at the end of that frame.
    EXPECT_EQ(runner.log.back(), "after nested");
    EXPECT_EQ(runner.log.size(), 6u);
    EXPECT_FALSE(c.IsRunning());
    EXPECT_EQ(engine.Tasks().RunningCount(), 0u);
}

TEST_F(TaskTest, UnscaledWaitsRunWhileTimeIsStopped) {
    engine.Time().timeScale = 0.0f;
    runner.StartCoroutine(runner.Unscaled());
    runner.StartCoroutine(runner.Steps());
    engine.RunFor(1.0, 0.1f);
    EXPECT_NE(std::find(runner.log.begin(), runner.log.end(), "unscaled"), runner.log.end());
    // Frames still pass, but the game-time wait is still waiting.
    EXPECT_NE(std::find(runner.log.begin(), runner.log.end(), "next frame"), runner.log.end());
    EXPECT_EQ(std::find(runner.log.begin(), runner.log.end(), "one second"), runner.log.end());
}

TEST_F(TaskTest, ConditionIsCheckedOncePerFrame) {
    bool flag = false;
    runner.StartCoroutine(runner.Until(&flag));
    engine.RunFor(0.5, 0.1f);
    EXPECT_TRUE(runner.log.empty());
    flag = true;
    engine.Frame(0.1f);
    EXPECT_EQ(runner.log, (std::vector<std::string>{"until"}));
}

TEST_F(TaskTest, TasksStopWithTheirOwnerEvenFromInsideThemselves) {
    runner.StartCoroutine(runner.Steps());
    Coroutine self = runner.StartCoroutine(runner.DestroysOwner());
    // From here on the checks use the handle and the engine's count, because the runner that holds
    // the log has been destroyed.
    EXPECT_FALSE(self.IsRunning());
    engine.RunFor(3.0, 0.1f);
    EXPECT_EQ(engine.Tasks().RunningCount(), 0u);
}

TEST_F(TaskTest, DeactivatingTheObjectStopsItsTasksAndInactiveObjectsCannotStartOne) {
    Coroutine c = runner.StartCoroutine(runner.Steps());
    runner.GetGameObject().SetActive(false);
    EXPECT_FALSE(c.IsRunning());
    // Calling Steps() only makes the task; its body waits for StartCoroutine to run it. A refused
    // start therefore logs nothing, and the single "first" below comes from the earlier task.
    EXPECT_FALSE(runner.StartCoroutine(runner.Steps()).IsRunning());
    runner.GetGameObject().SetActive(true);
    engine.RunFor(3.0, 0.1f);
    EXPECT_EQ(runner.log, (std::vector<std::string>{"first"}));
}

TEST_F(TaskTest, StopCoroutineStopsOnlyThatTask) {
    Coroutine a = runner.StartCoroutine(runner.Steps());
    Coroutine b = runner.StartCoroutine(runner.Unscaled());
    runner.StopCoroutine(a);
    engine.RunFor(1.0, 0.1f);
    EXPECT_FALSE(a.IsRunning());
    EXPECT_EQ(runner.log.back(), "unscaled");
}

}  // namespace
}  // namespace nw
