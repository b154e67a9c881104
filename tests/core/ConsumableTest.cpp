/*
 * Checks the rules for balances: a Consumable refuses what it cannot cover or count, and reports
 * accepted changes through static events on ConsumableManager. Raised listens to those events for
 * the length of a test, so a test can compare the balance with what was announced. The later tests
 * cover the manager itself: look-up by type, turning gold into silver, the periodic tick and the
 * handling of a second instance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/base/ConsumableManager.h"
#include "platform/Engine.h"
#include "platform/LogCapture.h"
#include "ui/CanvasManager.h"

namespace nw {
namespace {

// Records what the static events announce during a test. The counters are declared before the
// subscriptions, so they exist before an event can arrive and are destroyed after the
// subscriptions. The lambdas capture this, so an instance must not be copied or moved.
struct Raised {
    int valueChanged = 0;
    std::vector<std::pair<ConsumableType, double>> increments;
    std::vector<std::pair<ConsumableType, double>> consumes;
    std::vector<double> cleaned;
    Subscription a = ConsumableManager::OnValueChanged.Subscribe([this] { ++valueChanged; });
    Subscription b = ConsumableManager::OnIncrement.Subscribe(
        [this](ConsumableType t, double amount) { increments.emplace_back(t, amount); });
    Subscription c = ConsumableManager::OnConsume.Subscribe(
        [this](ConsumableType t, double amount) { consumes.emplace_back(t, amount); });
    Subscription d =
        ConsumableManager::OnMoneyCleaned.Subscribe([this](double amount) { cleaned.push_back(amount); });
};

class ConsumableTest : public ::testing::Test {
protected:
    Engine engine;
    ConsumableManager& money = engine.CreateGameObject("Managers").AddComponent<ConsumableManager>();
    Raised raised;
};

TEST_F(ConsumableTest, ConsumeTakesOnlyWhatTheBalanceCovers) {
    Consumable coins{100.0, ConsumableType::GoldBar};
    EXPECT_TRUE(coins.HasEnough(100.0));
    // Over the balance by an amount a float would round away at this size. The request is refused
    // whole: nothing is taken and no event is raised.
    coins.Consume(100.0 + 1e-9);
    EXPECT_EQ(coins.value, 100.0);
    EXPECT_EQ(raised.valueChanged, 0);
    coins.Consume(100.0);
    EXPECT_EQ(coins.value, 0.0);
    EXPECT_EQ(raised.valueChanged, 1);
    ASSERT_EQ(raised.consumes.size(), 1u);
    EXPECT_EQ(raised.consumes[0], std::make_pair(ConsumableType::GoldBar, 100.0));
}

TEST_F(ConsumableTest, NonFiniteAmountsNeverReachTheBalance) {
    Consumable coins{50.0, ConsumableType::SilverCoin};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A NaN added or subtracted once would make the balance NaN for good, so such amounts are
    // dropped without an event.
    coins.Consume(nan);
    coins.Increment(nan);
    coins.Increment(std::numeric_limits<double>::infinity());
    EXPECT_EQ(coins.value, 50.0);
    EXPECT_EQ(raised.valueChanged, 0);
}

TEST_F(ConsumableTest, IncrementOfZeroStillRaisesBothEventsInOrder) {
    std::vector<std::string> order;
    Subscription first = ConsumableManager::OnValueChanged.Subscribe([&] { order.push_back("changed"); });
    Subscription second = ConsumableManager::OnIncrement.Subscribe(
        [&](ConsumableType, double) { order.push_back("increment"); });
    // No balance changes, yet both events are raised; the periodic tick test below counts
    // increments of this kind.
    money.diamond.Increment(0.0);
    EXPECT_EQ(order, (std::vector<std::string>{"changed", "increment"}));
    EXPECT_EQ(raised.increments.back(), std::make_pair(ConsumableType::Diamond, 0.0));
}

TEST_F(ConsumableTest, BalancesPastSixteenMillionStillCountSmallCredits) {
    // A float counts whole numbers without gaps up to 16,777,216; near three billion its values
    // lie 256 apart, and a credit of 1 would vanish. The double keeps it.
    money.silverCoin.value = 3'000'000'000.0;
    money.silverCoin.Increment(1.0);
    EXPECT_EQ(money.silverCoin.value, 3'000'000'001.0);
}

TEST_F(ConsumableTest, GetConsumableFallsBackToSilverCoin) {
    EXPECT_EQ(&money.GetConsumable(ConsumableType::Diamond), &money.diamond);
    EXPECT_EQ(&money.GetConsumable(ConsumableType::GoldBar), &money.goldBar);
    // 7 is neither of the types asked for above. Comparing addresses shows that the manager's own
    // field comes back, not a copy.
    EXPECT_EQ(&money.GetConsumable(static_cast<ConsumableType>(7)), &money.silverCoin);
}

TEST_F(ConsumableTest, LaundryConvertsOnlyGoldBarActuallyTaken) {
    CanvasManager& canvas = engine.CreateGameObject("Canvas").AddComponent<CanvasManager>();
    money.silverCoin.value = 0.0;  // a SilverCoin balance does not matter
    money.goldBar.value = 200.0;
    // 100 gold is taken and 50 percent of it credited as 50 silver. The return value, the cleaned
    // event and the canvas feedback carry the credited amount, not the amount taken.
    EXPECT_EQ(money.DirtyMoneyIntoClean(100.0, 50.0f), 50.0);
    EXPECT_EQ(money.goldBar.value, 100.0);
    EXPECT_EQ(money.silverCoin.value, 50.0);
    EXPECT_EQ(raised.cleaned, (std::vector<double>{50.0}));
    EXPECT_EQ(canvas.LastFeedbackValue(), 50.0);

    // Not enough GoldBar: nothing is taken, nothing is credited.
    EXPECT_EQ(money.DirtyMoneyIntoClean(150.0, 50.0f), 0.0);
    EXPECT_EQ(money.goldBar.value, 100.0);
    EXPECT_EQ(money.silverCoin.value, 50.0);
    EXPECT_EQ(raised.cleaned.size(), 1u);

    // A zero percentage takes the GoldBar but raises no cleaned event.
    EXPECT_EQ(money.DirtyMoneyIntoClean(100.0, 0.0f), 0.0);
    EXPECT_EQ(money.goldBar.value, 0.0);
    EXPECT_EQ(raised.cleaned.size(), 1u);
}

TEST_F(ConsumableTest, PeriodicTickRaisesZeroIncrementOncePerInterval) {
    // The half second left over keeps the end of the run well away from a tick, so rounding in the
    // 0.02 s steps cannot change the count of 3.
    engine.RunFor(3.5, 0.02f);
    // Ticks when game time first passes 1, 2 and 3 seconds after the last tick.
    EXPECT_EQ(std::count(raised.increments.begin(), raised.increments.end(),
                         std::make_pair(ConsumableType::SilverCoin, 0.0)),
              3);
    EXPECT_EQ(money.silverCoin.value, 0.0);
}

TEST_F(ConsumableTest, SecondInstanceIsReportedAndTheFirstKept) {
    LogCapture log;
    ConsumableManager& second = engine.CreateGameObject("Duplicate").AddComponent<ConsumableManager>();
    EXPECT_EQ(log.Count("There is more than one ConsumableManager in the scene."), 1);
    EXPECT_EQ(ConsumableManager::Instance(), &money);
    EXPECT_EQ(ConsumableManager::Instance(), &money);
    EXPECT_EQ(log.Count("There is more than one"), 1);  // reported when it woke, not on each look-up
    // With the first one destroyed, Instance moves on to the second. money refers to the destroyed
    // component from here on and must not be used.
    engine.Destroy(money.GetGameObject());
    EXPECT_EQ(ConsumableManager::Instance(), &second);
}

}  // namespace
}  // namespace nw
