/*
 * Checks the offer a player gets for time away: how the amount is worked out, when the screen
 * opens, how its parts animate, and what accepting pays. Offer sets the unlocked areas and the
 * minutes, then has the data manager calculate; that opens or closes the screen built by the
 * fixture. From there the tests run the engine for set times, click the button and read balances,
 * scales and the tutorial flag. Animations advance only with the engine, so a result that follows
 * one needs RunFor first.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "core/DataManager.h"
#include "core/OfflineGains.h"
#include "core/PrestigeSystem.h"
#include "core/base/NumberFormatter.h"
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/LogCapture.h"
#include "platform/Material.h"
#include "platform/RectTransform.h"
#include "platform/TextLabel.h"
#include "support/ManagerScene.h"
#include "tutorial/TutorialManager.h"

namespace nw {
namespace {

using test::ManagerScene;
using test::TestEngine;

// The amount is minutes × areas × 2, so 90 minutes with two areas pay 360. Either factor being
// zero pays nothing.
TEST(OfflineGainsAmountTest, TwoCoinsPerWholeMinuteAndUnlockedArea) {
    struct Case {
        int minutes;
        int areas;
        int amount;
    };
    const Case cases[] = {
        {90, 2, 360}, {1, 1, 2}, {0, 3, 0}, {600, 0, 0}, {INT_MAX, 3, INT_MAX},  // saturates, never wraps
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DataManager::OfflineGainsAmount(c.minutes, c.areas), c.amount)
            << c.minutes << " minutes, " << c.areas << " areas";
    }
}

/// The managers, a prestige system, a tutorial and an offline gains screen of two parts: a panel (image)
/// and the accept button (image and label).
class OfflineGainsTest : public ::testing::Test {
protected:
    OfflineGainsTest() {
        GameObject& managers = scene.data->GetGameObject();
        prestige = &managers.AddComponent<PrestigeSystem>();
        tutorial = &app.engine->CreateGameObject("Tutorial").AddComponent<TutorialManager>();

        GameObject& root = app.engine->CreateGameObject("OfflineGains");
        // Starts inactive because Shown() reads this flag: a test that finds it true knows the
        // offer opened the screen.
        root.SetActive(false);
        root.AddComponent<RectTransform>();
        group = &root.AddComponent<CanvasGroup>();
        panel = &Part(root, "Panel").AddComponent<Image>();
        GameObject& accept = Part(root, "Accept");
        acceptImage = &accept.AddComponent<Image>();
        button = &accept.AddComponent<Button>();
        label = &Part(accept, "Label").AddComponent<TextLabel>();
        silverText = &Part(root, "Silver").AddComponent<TextLabel>();
        goldText = &Part(root, "Gold").AddComponent<TextLabel>();
        // Fully transparent at the start, so an alpha of 1 later proves that the opening faded the
        // parts in.
        for (Graphic* hidden : {static_cast<Graphic*>(panel), static_cast<Graphic*>(acceptImage),
                                static_cast<Graphic*>(label)}) {
            hidden->color.a = 0.0f;
        }

        screen = &root.AddComponent<OfflineGains>();
        screen->acceptButton = Ref<Button>(button);
        screen->valueText = Ref<TextLabel>(silverText);
        screen->secondValueText = Ref<TextLabel>(goldText);
        screen->canvasGroup = Ref<CanvasGroup>(group);
        // The list order is the opening order: first the panel, which has no label, then the
        // accept button with its label.
        screen->tweenableElements = {
            {Ref<RectTransform>(panel->GetGameObject().GetComponent<RectTransform>()),
             Ref<Image>(panel),
             {},
             {}},
            {Ref<RectTransform>(accept.GetComponent<RectTransform>()),
             Ref<Image>(acceptImage),
             Ref<TextLabel>(label),
             {}},
        };
        // Links the screen to the data manager, which opens or closes it when it calculates gains.
        scene.data->offlineGainsScreen = Ref<OfflineGains>(screen);
    }

    GameObject& Part(GameObject& parent, const std::string& name) {
        GameObject& part = app.engine->CreateGameObject(name, &parent.GetTransform());
        part.AddComponent<RectTransform>();
        return part;
    }

    /// Offers `minutes` away with the first `areas` areas unlocked.
    void Offer(int minutes, int areas) {
        // Writes every area, locking those past the count, so the result does not depend on an
        // earlier offer.
        for (int i = 0; i < static_cast<int>(scene.areas.size()); ++i) scene.areas[i]->isUnlocked = i < areas;
        scene.data->minutesOffline = minutes;
        scene.data->CalculateOfflineGains();
    }

    bool Shown() const { return screen->GetGameObject().ActiveSelf(); }

    // The engine comes first because the scene is built from it, and the component pointers below
    // refer to objects the engine holds.
    TestEngine app;
    ManagerScene scene{*app.engine};
    PrestigeSystem* prestige = nullptr;
    TutorialManager* tutorial = nullptr;
    CanvasGroup* group = nullptr;
    Image* panel = nullptr;
    Image* acceptImage = nullptr;
    Button* button = nullptr;
    TextLabel* label = nullptr;
    TextLabel* silverText = nullptr;
    TextLabel* goldText = nullptr;
    OfflineGains* screen = nullptr;
};

TEST_F(OfflineGainsTest, TimeAwayWithUnlockedAreasOpensTheOfferAndHoldsTheTutorial) {
    LogCapture log;
    Offer(90, 2);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(screen->valueGained, 360);
    // Gold is drawn at random, so only its bounds can be checked: 2880 to 3960 for 360 coins.
    EXPECT_GE(screen->secondValueGained, 8 * 360);
    EXPECT_LE(screen->secondValueGained, 11 * 360);
    EXPECT_EQ(silverText->text, "360");
    EXPECT_EQ(goldText->text, NumberFormatter::Format(screen->secondValueGained, NumberFormat::Value));
    EXPECT_FALSE(tutorial->canShowTutorial);
    EXPECT_TRUE(log.Contains("Money Earned: 360"));
}

TEST_F(OfflineGainsTest, NothingToOfferKeepsTheScreenClosed) {
    struct Case {
        const char* why;
        int minutes;
        int areas;
    };
    const Case cases[] = {
        {"no time away (first start, under a minute, clock set back)", 0, 3},
        {"a stray negative count", -171, 3},
        {"no unlocked area", 90, 0},
    };
    for (const Case& c : cases) {
        screen->GetGameObject().SetActive(true);  // an open screen closes too
        Offer(c.minutes, c.areas);
        EXPECT_FALSE(Shown()) << c.why;
        EXPECT_TRUE(tutorial->canShowTutorial) << c.why;
    }
    // None of these cases may pay, so the balance is still the scene's starting 335.
    EXPECT_EQ(scene.money->silverCoin.value, 335.0);
}

TEST_F(OfflineGainsTest, GoldIsEightToElevenTimesTheCoinsTruncated) {
    int lowest = INT_MAX;
    int highest = 0;
    for (int i = 0; i < 200; ++i) {
        // The fraction is dropped before gold is drawn: 11 × 100 caps it at 1100, while 100.9
        // would allow 1109.
        screen->SetOfflineGains(100.9f);
        EXPECT_EQ(screen->valueGained, 100);
        lowest = std::min(lowest, screen->secondValueGained);
        highest = std::max(highest, screen->secondValueGained);
    }
    EXPECT_GE(lowest, 800);
    EXPECT_LE(highest, 1100);
    // If the factor is drawn evenly, 200 tries miss either outer sixth of the range with a
    // negligible chance, so these bounds do not make the test flaky.
    EXPECT_LT(lowest, 850);  // the whole range is drawn, not one end of it
    EXPECT_GT(highest, 1050);
    screen->SetOfflineGains(0.9f);
    EXPECT_FALSE(Shown()) << "less than one coin offers nothing";
}

TEST_F(OfflineGainsTest, PartsSpringOpenOneAfterTheOther) {
    Offer(90, 2);
    Transform& first = panel->GetTransform();
    Transform& second = acceptImage->GetTransform();
    app.engine->RunFor(0.45);
    EXPECT_EQ(first.LocalScale(), Vector3(0.0f)) << "hidden while the screen settles";
    // 0.65 seconds after the offer. Comparing the two scales checks the stagger without fixing the
    // exact curve.
    app.engine->RunFor(0.2);  // the first part is under way, the second has just begun
    EXPECT_GT(first.LocalScale().x, second.LocalScale().x);
    app.engine->RunFor(1.0);
    for (Transform* part : {&first, &second}) {
        EXPECT_NEAR(part->LocalScale().x, 1.0f, 1e-5f);
        EXPECT_NEAR(part->LocalEulerAngles().z, 0.0f, 1e-3f);
    }
    EXPECT_FLOAT_EQ(panel->color.a, 1.0f);
    EXPECT_FLOAT_EQ(label->color.a, 1.0f);
}

TEST_F(OfflineGainsTest, AcceptingPaysOnceThenClosesAndReleasesTheTutorial) {
    Offer(90, 2);
    app.engine->RunFor(1.0);
    // Read before the click, since the payment is checked as a difference from these values.
    const double gold = scene.money->goldBar.value;
    const double earned = scene.data->Player_Data().totalMoneyEarned;
    button->Click();
    button->Click();  // a second tap while it closes
    // A second payment would make this 1055 instead of 695.
    EXPECT_EQ(scene.money->silverCoin.value, 335.0 + 360.0);
    EXPECT_EQ(scene.money->goldBar.value, gold + screen->secondValueGained);
    EXPECT_EQ(scene.data->Player_Data().totalMoneyEarned, earned + 360.0) << "the run earns the coins only";
    // Payment is immediate but closing is animated, so the screen stays active until the engine
    // has run.
    EXPECT_TRUE(Shown());
    app.engine->RunFor(1.0);
    EXPECT_FALSE(Shown());
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_EQ(panel->GetTransform().LocalScale(), Vector3(0.0f));
    EXPECT_TRUE(tutorial->canShowTutorial);
}

TEST_F(OfflineGainsTest, AcceptingWhileStillOpeningClosesEveryPart) {
    Offer(90, 2);
    // Accepting here interrupts the opening. An opening animation left running would scale a part
    // up again after the close, so both parts must end at zero.
    app.engine->RunFor(0.6);  // the first part is opening
    button->Click();
    app.engine->RunFor(1.0);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(panel->GetTransform().LocalScale(), Vector3(0.0f));
    EXPECT_EQ(acceptImage->GetTransform().LocalScale(), Vector3(0.0f));
}

TEST_F(OfflineGainsTest, TheBackgroundTextureScrollsEveryFixedStep) {
    screen->textureMaterial = std::make_shared<Material>();
    Offer(90, 2);
    app.engine->RunFor(1.0);  // fifty fixed steps
    const Vector2 offset = screen->textureMaterial->GetTextureOffset("_MainTex");
    // Fifty steps move the texture by 0.05 on each axis, which is 0.001 a step.
    EXPECT_NEAR(offset.x, 0.05f, 1e-4f);
    EXPECT_NEAR(offset.y, 0.05f, 1e-4f);
}

}  // namespace
}  // namespace nw
