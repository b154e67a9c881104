#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/Event.h"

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

}  // namespace
}  // namespace nw
