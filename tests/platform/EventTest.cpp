#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/Engine.h"
#include "platform/EngineEvent.h"
#include "platform/EngineValue.h"
#include "platform/Event.h"
#include "platform/LogCapture.h"
#include "platform/Ref.h"

namespace nw {
namespace {

TEST(EventTest, HandlersRunInOrderAndDroppingATokenRemovesExactlyThatHandler) {
    Event<int> event;
    std::vector<int> seen;
    Subscription a = event.Subscribe([&](int v) { seen.push_back(v); });
    Subscription b = event.Subscribe([&](int v) { seen.push_back(v * 10); });
    event.Raise(1);
    a.Reset();
    event.Raise(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 10, 20}));
    EXPECT_EQ(event.HandlerCount(), 1u);
}

TEST(EventTest, UnsubscribingOrSubscribingWhileRaisingIsSafe) {
    Event<> event;
    int first = 0;
    int second = 0;
    int late = 0;
    Subscription s2;
    Subscription added;
    Subscription s1 = event.Subscribe([&] {
        ++first;
        s2.Reset();  // removes a handler that has not run yet
        if (!added.IsActive()) added = event.Subscribe([&] { ++late; });
    });
    s2 = event.Subscribe([&] { ++second; });
    event.Raise();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(late, 0);  // added during the raise: first runs on the next one
    event.Raise();
    EXPECT_EQ(late, 1);
}

TEST(EventTest, HandlerMayDropItsOwnSubscription) {
    Event<> event;
    int calls = 0;
    auto token = std::make_unique<Subscription>();
    *token = event.Subscribe([&] {
        ++calls;
        token.reset();
    });
    event.Raise();
    event.Raise();
    EXPECT_EQ(calls, 1);
}

TEST(EventTest, EventMayDieBeforeTheSubscription) {
    Subscription token;
    {
        Event<> event;
        token = event.Subscribe([] {});
    }
    EXPECT_FALSE(token.IsActive());
    token.Reset();
}

class Listener : public Component {
    NW_COMPONENT(Listener)
public:
    int heard = 0;
    Subscription token;
};

TEST(EventTest, AnOwnersHandlerStopsTheMomentItIsDestroyed) {
    // Each way a component stops living, all within one frame: its memory is still there when the
    // event is raised, so only the owner check keeps the handler quiet.
    enum class End { Component, Object, Parent };
    for (End end : {End::Component, End::Object, End::Parent}) {
        Engine engine;
        Event<> event;
        GameObject& parent = engine.CreateGameObject("Parent");
        GameObject& object = engine.CreateGameObject("Listener", &parent.GetTransform());
        Listener& doomed = object.AddComponent<Listener>();
        Listener& bystander = engine.CreateGameObject("Bystander").AddComponent<Listener>();
        doomed.token = event.Subscribe(doomed, [&doomed] { ++doomed.heard; });
        bystander.token = event.Subscribe(bystander, [&bystander] { ++bystander.heard; });
        event.Raise();

        switch (end) {
            case End::Component:
                engine.Destroy(doomed);
                break;
            case End::Object:
                engine.Destroy(object);
                break;
            case End::Parent:
                engine.Destroy(parent);
                break;
        }
        event.Raise();
        EXPECT_EQ(doomed.heard, 1) << static_cast<int>(end);
        EXPECT_EQ(bystander.heard, 2) << static_cast<int>(end);
        EXPECT_EQ(event.HandlerCount(), 1u) << static_cast<int>(end);
        // Subscribing for an owner already destroyed is a no-op, not a handler that waits.
        EXPECT_FALSE(event.Subscribe(doomed, [&doomed] { ++doomed.heard; }).IsActive());
        engine.Frame(0.02f);  // frees the component with its token
        event.Raise();
        EXPECT_EQ(bystander.heard, 3);
    }
}

// A class that owns one engine event and one engine value, as the game's managers do.
struct Bell {
    static constexpr EngineEvent<Bell, "Rung", int> Rung{};
    static constexpr EngineValue<Bell, "LastRinger", Ref<Listener>> LastRinger{};
    static void Ring(int times) { Rung.Raise(times); }
    static void Remember(Listener& ringer) { LastRinger.Set(Ref<Listener>(&ringer)); }
};

template <class E>
concept Raisable = requires(const E& e) {
    e.Raise(1);
};
template <class V>
concept Settable = requires(const V& v) {
    v.Set(Ref<Listener>());
};
static_assert(!Raisable<decltype(Bell::Rung)>, "only the declaring class may raise its event");
static_assert(!Settable<decltype(Bell::LastRinger)>, "only the declaring class may set its value");

TEST(EventTest, EngineEventsAndValuesAreHeldPerEngine) {
    auto first = std::make_unique<Engine>();
    Listener& inFirst = first->CreateGameObject("A").AddComponent<Listener>();
    Engine second;
    Listener& inSecond = second.CreateGameObject("B").AddComponent<Listener>();

    // `second` is current, yet an owner's subscription goes to the owner's engine.
    inFirst.token = Bell::Rung.Subscribe(inFirst, [&inFirst](int n) { inFirst.heard += n; });
    inSecond.token = Bell::Rung.Subscribe(inSecond, [&inSecond](int n) { inSecond.heard += n; });
    std::vector<int> seenBySecond;
    Subscription plain = Bell::Rung.Subscribe([&seenBySecond](int n) { seenBySecond.push_back(n); });
    Bell::Remember(inSecond);

    first->MakeCurrent();
    EXPECT_EQ(Bell::Rung.HandlerCount(), 1u);
    EXPECT_FALSE(Bell::LastRinger.Get());
    Bell::Ring(2);
    Bell::Remember(inFirst);
    second.MakeCurrent();
    Bell::Ring(10);
    EXPECT_EQ(inFirst.heard, 2);
    EXPECT_EQ(inSecond.heard, 10);
    EXPECT_EQ(seenBySecond, (std::vector<int>{10}));
    EXPECT_EQ(Bell::LastRinger.Get(), &inSecond);

    // The first engine goes, with its event, while the tokens of its subscribers' neighbours live on.
    Subscription orphan;
    first->MakeCurrent();
    orphan = Bell::Rung.Subscribe([](int) {});
    first.reset();
    EXPECT_EQ(Engine::Current(), &second);
    EXPECT_FALSE(orphan.IsActive());
    orphan.Reset();
    Bell::Ring(1);
    EXPECT_EQ(inSecond.heard, 11);
}

TEST(EventTest, SubscribingWithNoEngineSaysSoAndNeverCalls) {
    ASSERT_EQ(Engine::Current(), nullptr);
    LogCapture log;
    Subscription token = Bell::Rung.Subscribe([](int) { FAIL(); });
    EXPECT_FALSE(token.IsActive());
    EXPECT_TRUE(log.Contains("Subscribed to Rung with no engine running"));
    Bell::Ring(1);  // and raising with no engine is harmless
    EXPECT_FALSE(Bell::LastRinger.Get());
}

}  // namespace
}  // namespace nw
