#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "areas/AreaBuilder.h"
#include "core/base/Singleton.h"
#include "platform/LogCapture.h"
#include "support/ManagerScene.h"
#include "tutorial/TutorialStepName.h"

namespace nw {
namespace {

using test::ManagerScene;
using test::TestEngine;

double SavedSilver(const TestEngine& app) {
    const auto text = app.store->CommittedString("Save_Data");
    return text ? nlohmann::json::parse(*text).value("silverCoins", -1.0) : -1.0;
}

TEST(ManagerScopeTest, TwoEnginesLoadEarnAndSaveApart) {
    TestEngine a;
    TestEngine b;
    LogCapture log;
    ManagerScene inA(*a.engine);
    ManagerScene inB(*b.engine);
    EXPECT_FALSE(log.Contains("There is more than one"));  // one of each per engine is not two

    b.engine->MakeCurrent();
    int incrementsHeardInB = 0;
    Subscription inBOnly =
        ConsumableManager::OnIncrement.Subscribe([&](ConsumableType, double) { ++incrementsHeardInB; });
    EXPECT_EQ(DataManager::Instance(), inB.data);
    EXPECT_EQ(ConsumableManager::Instance(), inB.money);

    // Earn and save in A.
    a.engine->MakeCurrent();
    EXPECT_EQ(DataManager::Instance(), inA.data);
    EXPECT_EQ(GameManager::Instance(), inA.game);
    inA.money->silverCoin.Increment(100.0);
    inA.data->CompleteTutorial(TutorialStepName::IntroEnd);
    inA.data->SaveData();
    EXPECT_EQ(inA.money->silverCoin.value, 435.0);
    EXPECT_EQ(inB.money->silverCoin.value, 335.0);
    EXPECT_EQ(incrementsHeardInB, 0);
    EXPECT_EQ(SavedSilver(a), 435.0);
    EXPECT_EQ(SavedSilver(b), -1.0);

    // A load in B hands B's record to B's currencies only.
    b.engine->MakeCurrent();
    inB.money->silverCoin.Increment(1.0);
    EXPECT_EQ(incrementsHeardInB, 1);
    inB.data->LoadData();
    EXPECT_EQ(inB.money->silverCoin.value, 335.0);
    EXPECT_EQ(inA.money->silverCoin.value, 435.0);

    // A reopened A finds its own save; B is untouched by it.
    a.Restart();
    ManagerScene reopened(*a.engine);
    EXPECT_EQ(reopened.money->silverCoin.value, 435.0);
    EXPECT_EQ(inB.money->silverCoin.value, 335.0);
    EXPECT_EQ(SavedSilver(b), -1.0);
}

TEST(ManagerScopeTest, ADestroyedManagerHearsNoLoadBeforeItIsFreed) {
    TestEngine app;
    ManagerScene scene(*app.engine);
    scene.money->silverCoin.value = -1.0;
    app.engine->Destroy(*scene.money);
    // Still in memory until the frame ends, and still subscribed by its token: the load must pass it by.
    scene.data->LoadData();
    EXPECT_EQ(scene.money->silverCoin.value, -1.0);
    EXPECT_EQ(ConsumableManager::Instance(), nullptr);
}

// A manager that wakes after the default order, and a component that looks for it while waking.
class LateManager : public Singleton<LateManager> {
    NW_COMPONENT(LateManager)
public:
    int ExecutionOrder() const override { return 1; }
};

class EarlyLooker : public Component {
    NW_COMPONENT(EarlyLooker)
public:
    void Awake() override { sawLate = LateManager::Instance() != nullptr; }
    bool sawLate = true;
};

TEST(ManagerScopeTest, ManagersAreKnownByRegistrationNotBySearchingTheScene) {
    Engine engine;
    Scene& scene = engine.CreateScene("Game");
    GameObject& managers = engine.CreateDormant(scene, "Managers", nullptr);
    LateManager& late = managers.AddComponent<LateManager>();
    EarlyLooker& looker = managers.AddComponent<EarlyLooker>();
    GameObject& unused = engine.CreateDormant(scene, "NeverWoken", nullptr);
    unused.AddComponent<LateManager>();

    // Not yet woken: in the scene, but not registered, so not found.
    EXPECT_EQ(LateManager::Instance(), nullptr);
    engine.Awaken({&managers});
    EXPECT_FALSE(looker.sawLate);  // live and active when the looker woke, but not awake itself yet
    EXPECT_EQ(LateManager::Instance(), &late);

    // A second one is reported as it wakes; the first keeps answering until it is destroyed, which
    // reads as absent at once, and then the second answers until it goes too.
    LogCapture log;
    LateManager& second = engine.CreateGameObject("Second").AddComponent<LateManager>();
    EXPECT_EQ(log.Count("There is more than one LateManager in the scene."), 1);
    EXPECT_EQ(LateManager::Instance(), &late);
    engine.Destroy(late);
    EXPECT_EQ(LateManager::Instance(), &second);
    engine.Destroy(second.GetGameObject());
    EXPECT_EQ(LateManager::Instance(), nullptr);
    engine.Frame(0.02f);
    EXPECT_EQ(LateManager::Instance(), nullptr);
}

TEST(ManagerScopeTest, EachEngineRemembersItsOwnBuilder) {
    Engine first;
    AreaBuilder& builder = first.CreateGameObject("Builder").AddComponent<AreaBuilder>();
    builder.Activate();
    Engine second;
    EXPECT_FALSE(AreaBuilder::CurrentBuilder.Get());
    first.MakeCurrent();
    EXPECT_EQ(AreaBuilder::CurrentBuilder.Get(), &builder);
    first.Destroy(builder.GetGameObject());
    EXPECT_FALSE(AreaBuilder::CurrentBuilder.Get());
}

}  // namespace
}  // namespace nw
