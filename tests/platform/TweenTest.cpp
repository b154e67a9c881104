/*
 * Checks tweens by starting them on transforms, renderers or plain setters, stepping an engine by
 * known frame times and comparing the values reached. The tests cover exact landing on the target,
 * easing curves, delays and loops, unscaled time, paths, punches and shakes, and durations that
 * make no sense. Much of the rest is about lifetime: a tween ends with its target, its linked
 * component or the component whose code started it, and callbacks may kill or start tweens while
 * the engine is updating them. Handles and completion counters tell a finished tween from a killed
 * one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/EngineEvent.h"
#include "platform/LogCapture.h"
#include "platform/Renderer.h"
#include "platform/Tweens.h"

namespace nw {
namespace {

class TweenTest : public ::testing::Test {
protected:
    // Has to stay the first member: the references below are initialised from it in declaration
    // order.
    Engine engine;
    Tweens& tweens = engine.System<Tweens>();
    GameObject& object = engine.CreateGameObject("Box");
    Transform& transform = object.GetTransform();

    // The default step of 0.25 has an exact binary form, so four frames add up to exactly 1.0 and
    // tests can compare end values with EXPECT_EQ.
    void Frames(int count, float seconds = 0.25f) {
        for (int i = 0; i < count; ++i) engine.Frame(seconds);
    }
};

TEST_F(TweenTest, MoveReachesItsTargetExactlyAtTheEndAndCompletesOnce) {
    const Vector3 target(3.0f, -1.7f, 0.1f);
    int completions = 0;
    int updates = 0;
    TweenHandle move = tweens.DOMove(transform, target, 1.0f)
                           .SetEase(Ease::OutBack)
                           .OnComplete([&] { ++completions; })
                           .OnUpdate([&] { ++updates; });
    Frames(3);
    // At 0.75 s OutBack is past the target and on its way back, so the position differs from it
    // although most of the time is gone.
    EXPECT_NE(transform.Position(), target);
    EXPECT_TRUE(move.IsActive());
    Frames(1);
    EXPECT_EQ(transform.Position(), target);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(updates, 4);
    EXPECT_FALSE(move.IsActive());
    Frames(4);
    EXPECT_EQ(completions, 1);

    // Frame times that do not add up exactly still land on the target.
    GameObject& other = engine.CreateGameObject("Other", &transform);
    tweens.DOLocalMove(other.GetTransform(), Vector3(0.3f, 0.7f, -2.0f), 0.5f).SetEase(Ease::Linear);
    // A step of 1/60 has no exact float form, so thirty of them may miss 0.5 by a rounding error.
    // The tween must still finish within this run and write the target itself, not a value close
    // to it.
    engine.RunFor(0.5, 1.0f / 60.0f);
    EXPECT_EQ(other.GetTransform().LocalPosition(), Vector3(0.3f, 0.7f, -2.0f));
}

TEST_F(TweenTest, ATweenGivenNoEaseSlowsDownTowardsItsEnd) {
    tweens.DOMoveY(transform, 8.0f, 1.0f);
    Frames(2);
    EXPECT_NEAR(transform.Position().y, 6.0f, 1e-5f);  // OutQuad: three quarters of the way at half time
}

struct EaseCase {
    Ease ease;
    float middle;
};

class EaseTest : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseTest, StartsAtZeroEndsAtOneAndPassesItsMiddle) {
    const EaseCase& c = GetParam();
    EXPECT_EQ(EvaluateEase(c.ease, 0.0f), 0.0f);
    EXPECT_NEAR(EvaluateEase(c.ease, 0.5f), c.middle, 1e-5f) << EnumName(c.ease);
    EXPECT_EQ(EvaluateEase(c.ease, 1.0f), 1.0f);
    // Not-a-number input counts as the start of the curve, so it cannot spread into the animated
    // value.
    EXPECT_EQ(EvaluateEase(c.ease, std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

// Each middle value follows from its curve at 0.5: InQuad gives 0.5 * 0.5 = 0.25 and InExpo gives
// 2^-5 = 0.03125. An In curve and its Out partner add up to 1, as in -0.0876975 + 1.0876975 for
// the Back pair, which is a quick check when adding a case.
INSTANTIATE_TEST_SUITE_P(
    Cases, EaseTest,
    ::testing::Values(EaseCase{Ease::Linear, 0.5f}, EaseCase{Ease::InSine, 0.2928932f},
                      EaseCase{Ease::OutSine, 0.7071068f}, EaseCase{Ease::InOutSine, 0.5f},
                      EaseCase{Ease::InQuad, 0.25f}, EaseCase{Ease::OutQuad, 0.75f},
                      EaseCase{Ease::InExpo, 0.03125f}, EaseCase{Ease::OutExpo, 0.96875f},
                      EaseCase{Ease::InBack, -0.0876975f}, EaseCase{Ease::OutBack, 1.0876975f},
                      EaseCase{Ease::OutBounce, 0.765625f}),
    [](const ::testing::TestParamInfo<EaseCase>& info) { return std::string(EnumName(info.param.ease)); });

TEST_F(TweenTest, DelayThenYoyoLoopsOutAndBack) {
    int completions = 0;
    tweens.DOScale(transform, 2.0f, 0.5f)
        .SetEase(Ease::Linear)
        .SetDelay(0.25f)
        .SetLoops(2, LoopType::Yoyo)
        .OnComplete([&] { ++completions; });
    std::vector<float> scales;
    for (int i = 0; i < 6; ++i) {
        engine.Frame(0.25f);
        scales.push_back(transform.LocalScale().x);
    }
    // Frame 1 is used up by the delay. Frames 2 and 3 go out (1.5, 2.0), frames 4 and 5 come back
    // (1.5, 1.0), and frame 6 shows that nothing moves after the end. The two loops are one trip
    // out and one back, so the tween completes at its starting scale.
    EXPECT_EQ(scales, (std::vector<float>{1.0f, 1.5f, 2.0f, 1.5f, 1.0f, 1.0f}));
    EXPECT_EQ(completions, 1);

    // A loop count of -1 repeats until killed: ten seconds are twenty legs of 0.5 s, and the
    // handle is still active.
    TweenHandle endless = tweens.DOMoveY(transform, 3.0f, 0.5f).SetLoops(-1, LoopType::Yoyo);
    engine.RunFor(10.0);
    EXPECT_TRUE(endless.IsActive());
    endless.Kill();
    EXPECT_FALSE(endless.IsActive());
}

TEST_F(TweenTest, UnscaledTweenRunsWhileTimeScaleIsZero) {
    GameObject& paused = engine.CreateGameObject("Paused");
    // SetUpdate(true) moves this tween onto unscaled time; the one on the paused object keeps game
    // time and must not move at all.
    tweens.DOMoveY(transform, 1.0f, 1.0f).SetUpdate(true);
    tweens.DOMoveY(paused.GetTransform(), 1.0f, 1.0f);
    engine.Time().timeScale = 0.0f;
    Frames(4);
    EXPECT_EQ(transform.Position().y, 1.0f);
    EXPECT_EQ(paused.GetTransform().Position().y, 0.0f);
}

TEST_F(TweenTest, DestroyedOwnerStopsItsTweensSilently) {
    MeshRenderer& renderer = engine.CreateGameObject("Lamp").AddComponent<MeshRenderer>();
    int completions = 0;
    float value = 0.0f;
    TweenHandle move = tweens.DOMove(transform, Vector3(5.0f), 1.0f).OnComplete([&] { ++completions; });
    TweenHandle fade = tweens.DOFade(renderer, 0.0f, 1.0f).OnComplete([&] { ++completions; });
    // A value tween has only a setter and no target to watch, so SetLink names the component whose
    // destruction ends it.
    TweenHandle linked =
        tweens.DOValue(0.0f, 1.0f, 1.0f, [&](float v) { value = v; }).SetLink(renderer).OnComplete([&] {
            ++completions;
        });
    Frames(2);
    const float valueAtDestroy = value;
    engine.Destroy(object);
    engine.Destroy(renderer.GetGameObject());
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(linked.IsActive());
    fade.Kill(true);  // a dead target is not completed either
    Frames(4);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(value, valueAtDestroy);
}

// Raises an engine event from its own hook, once.
class Ringer : public Component {
    NW_COMPONENT(Ringer)
public:
    static constexpr EngineEvent<Ringer, "Rang"> Rang{};
    void Update() override {
        // The handlers run inside Raise. The event goes out in the first Update, so a subscriber
        // has to be in place before then; TweenStarter subscribes in its Start for that reason.
        if (!rang) Rang.Raise();
        rang = true;
    }

private:
    bool rang = false;
};

// Starts a value tween (with no target of its own) from one of its hooks, a task, a tween callback
// or a handler of another component's event; the tween writes into the test's memory, never into
// the component.
class TweenStarter : public Component {
    NW_COMPONENT(TweenStarter)
public:
    enum class From { Start, Update, Task, Callback, EventHandler };
    From from = From::Start;
    bool unlink = false;
    float* sink = nullptr;
    TweenHandle tween;

    void Start() override {
        if (from == From::Start) Begin();
        if (from == From::Task) StartCoroutine(BeginLater());
        // The delay is itself a tween started from this component's hook. Its callback runs later,
        // outside any hook, yet the tween begun there still has to belong to this component.
        if (from == From::Callback) GetEngine().System<Tweens>().Delay(0.1f).OnComplete([this] { Begin(); });
        if (from == From::EventHandler) rang = Ringer::Rang.Subscribe(*this, [this] { Begin(); });
    }
    void Update() override {
        if (from == From::Update && !begun) Begin();
    }

private:
    Task BeginLater() {
        co_await NextFrame{};
        Begin();
    }
    void Begin() {
        begun = true;
        // The pointer is copied so that the setter captures the address and not this. An unlinked
        // tween goes on calling the setter after the component has been destroyed.
        float* out = sink;
        tween = GetEngine().System<Tweens>().DOValue(0.0f, 1.0f, 2.0f, [out](float v) { *out = v; });
        if (unlink) tween.Unlink();
    }
    bool begun = false;
    Subscription rang;
};

TEST_F(TweenTest, ATweenDiesWithTheComponentThatStartedItUnlessUnlinked) {
    using From = TweenStarter::From;
    // Five ways to start, two ways to destroy and linked or unlinked make twenty combinations.
    // Each gets a fresh engine, so no tween or subscription carries over.
    for (const From from : {From::Start, From::Update, From::Task, From::Callback, From::EventHandler}) {
        for (const bool destroyObject : {false, true}) {
            for (const bool unlink : {false, true}) {
                SCOPED_TRACE(::testing::Message()
                             << "from " << static_cast<int>(from) << ", destroying the "
                             << (destroyObject ? "object" : "component") << (unlink ? ", unlinked" : ""));
                Engine e;
                // Starts below the tween's range, so the check for a value above zero proves that
                // the setter has run and the tween has moved on.
                float value = -1.0f;
                TweenStarter& starter = e.CreateGameObject("Starter").AddComponent<TweenStarter>();
                e.CreateGameObject("Ringer").AddComponent<Ringer>();
                starter.from = from;
                starter.unlink = unlink;
                starter.sink = &value;
                // Ten frames make 0.5 s: enough for the 0.1 s delay or the one-frame wait to pass,
                // and well short of the tween's 2 s, so it is running when its owner goes.
                for (int i = 0; i < 10; ++i) e.Frame(0.05f);
                // The handle is copied out because the starter holding it is about to be
                // destroyed.
                const TweenHandle tween = starter.tween;
                ASSERT_TRUE(tween.IsActive());
                ASSERT_GT(value, 0.0f);
                if (destroyObject) {
                    e.Destroy(starter.GetGameObject());
                } else {
                    e.Destroy(starter);
                }
                EXPECT_EQ(tween.IsActive(), unlink);
                const float atDestroy = value;
                // Three seconds exceed what is left of the tween. An unlinked one reaches 1.0; a
                // linked one must leave the value as it was at the destruction.
                e.RunFor(3.0);
                EXPECT_EQ(value, unlink ? 1.0f : atDestroy);
            }
        }
    }
}

TEST_F(TweenTest, CompletionCallbacksMayKillAndStartTweens) {
    GameObject& other = engine.CreateGameObject("Other");
    int completions = 0;
    TweenHandle victim = tweens.DOMoveY(other.GetTransform(), 9.0f, 2.0f).OnComplete([&] { ++completions; });
    TweenHandle follower;
    // The handles are declared before they are assigned so that the callbacks can capture them by
    // reference and find them filled in when they run.
    TweenHandle first;
    first = tweens.DOMoveY(transform, 1.0f, 0.25f).OnComplete([&] {
        ++completions;
        first.Kill(true);  // already completing: no second call
        victim.Kill();
        follower = tweens.DOMoveY(transform, 0.0f, 0.25f).SetEase(Ease::Linear);
        tweens.KillTweensOf(&other.GetTransform());
    });
    TweenHandle quitter;
    quitter =
        tweens.DOScale(other.GetTransform(), 2.0f, 0.25f).OnUpdate([&] { quitter.Kill(); }).OnComplete([&] {
            ++completions;
        });
    Frames(1);
    // Only the first tween counts. The victim is killed without completing, and the quitter is
    // killed in the very frame in which its 0.25 s run out, either by its own update callback or
    // by KillTweensOf, so its completion callback must not follow.
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(quitter.IsActive());
    EXPECT_FALSE(victim.IsActive());
    EXPECT_TRUE(follower.IsActive());
    EXPECT_EQ(transform.Position().y, 1.0f);  // the new tween joins the next frame
    Frames(1);
    EXPECT_EQ(transform.Position().y, 0.0f);

    int delayed = 0;
    tweens.Delay(5.0f).OnComplete([&] { ++delayed; });
    tweens.DOScale(transform, 3.0f, 5.0f).OnComplete([&] { ++delayed; });
    // The result counts the tweens ended. The bare delay has no target and is left alone, so only
    // the scale tween is completed, jumping to 3 and raising the counter to 1. The twenty frames
    // below make 5 s, in which the delay brings it to 2.
    EXPECT_EQ(tweens.KillTweensOf(&transform, true), 1);
    EXPECT_EQ(transform.LocalScale(), Vector3(3.0f));
    EXPECT_FALSE(tweens.IsTweening(&transform));
    Frames(20);
    EXPECT_EQ(delayed, 2);
}

TEST_F(TweenTest, PathsPunchesAndShakesEndWhereTheyShould) {
    tweens.DOPath(transform, {Vector3(1, 0, 0), Vector3(1, 1, 0)}, 2.0f, PathType::Linear)
        .SetEase(Ease::Linear);
    // The path starts from the current position, the origin, so its length is 1 + 1 = 2 over 2 s.
    // After 0.5 s x is 0.5, and after 1 s the object is at the corner.
    Frames(2);
    EXPECT_NEAR(transform.Position().x, 0.5f, 1e-5f);  // a steady speed along the length
    Frames(2);
    EXPECT_NEAR(transform.Position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(transform.Position().y, 0.0f, 1e-5f);
    Frames(4);
    EXPECT_EQ(transform.Position(), Vector3(1, 1, 0));

    transform.SetPosition(Vector3(0.0f));
    tweens.DOPath(transform, {Vector3(2, 0, 2), Vector3(4, 0, 0)}, 1.0f)
        .SetEase(Ease::Linear)
        .SetLookAt(0.1f);
    Frames(1);
    EXPECT_GT(transform.Forward().z, 0.5f);  // heading up the first bend
    Frames(3);
    EXPECT_EQ(transform.Position(), Vector3(4, 0, 0));

    // The punch is added to the resting scale of 1, so its first swing can pass 1.5. The frames
    // after it bring the time to 0.55 s, beyond the 0.4 s duration, and the scale must be back at
    // exactly 1.
    tweens.DOPunchScale(transform, Vector3(1.025f), 0.4f, 5, 1.0f);
    engine.Frame(0.05f);
    EXPECT_GT(transform.LocalScale().x, 1.5f);
    Frames(2);
    EXPECT_EQ(transform.LocalScale(), Vector3(1.0f));

    // The same seed shakes the same way.
    auto shakeTrace = [](Engine& e) {
        GameObject& box = e.CreateGameObject("Shaken");
        e.System<Tweens>().DOShakePosition(box.GetTransform(), 0.5f, 0.5f);
        std::vector<float> xs;
        for (int i = 0; i < 4; ++i) {
            e.Frame(0.1f);
            xs.push_back(box.GetTransform().LocalPosition().x);
        }
        e.RunFor(1.0);
        xs.push_back(box.GetTransform().LocalPosition().x);
        return xs;
    };
    Engine again;
    // One engine has already run many frames and the other is new, so equal traces also show that
    // a shake does not depend on what ran before it.
    const std::vector<float> trace = shakeTrace(engine);
    EXPECT_EQ(trace, shakeTrace(again));
    EXPECT_NE(trace[1], 0.0f);
    EXPECT_EQ(trace.back(), 0.0f);
}

TEST_F(TweenTest, BadDurationsEndAtOnceWithALogLine) {
    LogCapture log;
    int completions = 0;
    tweens.DOMoveY(transform, 2.0f, std::numeric_limits<float>::quiet_NaN()).OnComplete([&] {
        ++completions;
    });
    // Two bad values in one call, the duration and the delay. With the NaN above they make the
    // three log lines expected below; the empty path is reported with a message of its own.
    tweens.DOScale(transform, 2.0f, -1.0f).SetDelay(std::numeric_limits<float>::infinity());
    tweens.DOPath(transform, {}, 1.0f);
    Frames(1);
    EXPECT_EQ(transform.Position().y, 2.0f);
    EXPECT_EQ(transform.LocalScale(), Vector3(2.0f));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(log.Count("is not a duration"), 3);
    EXPECT_TRUE(log.Contains("has no points"));
    Frames(8);
    EXPECT_EQ(transform.Position().y, 2.0f);
}

}  // namespace
}  // namespace nw
