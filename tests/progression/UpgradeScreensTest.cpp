/*
 * Checks the upgrade interface as a whole: the screens built for facilities, the buttons that sell
 * work spots, and the panel of global upgrades. The fixture wires an UpgradesManager to a canvas
 * and the game's templates, and tests add facilities to its areas before building the screens. A
 * purchase is then followed from a click, through the shared money, to the facility's worker count
 * and back to what the buttons show. Tests set balances directly, so a button's colour is trusted
 * only after an explicit refresh.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/GameTypes.h"
#include "core/base/Library.h"
#include "platform/Canvas.h"
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/TextLabel.h"
#include "production/WorkSpot.h"
#include "progression/AddNewSpotButton.h"
#include "progression/ButtonGrid.h"
#include "progression/FacilityUpgrades_Screen.h"
#include "progression/UpgradesManager.h"
#include "progression/base/UpgradeButton.h"
#include "progression/base/UpgradeButtonVariants.h"
#include "support/GameAssets.h"
#include "support/ManagerScene.h"

namespace nw {
namespace {

/// Opens the scene-set field the designers fill in.
struct ScreenSceneFacility : Facility {
    using Facility::addNewSpotButton;
};

// Gives one neutral value of 1 for each price, so the values table is as long as the price table.
std::shared_ptr<UpgradesSO> Line(std::vector<int> price, UpgradeType type = UpgradeType::Speed) {
    auto line = std::make_shared<UpgradesSO>();
    line->upgradesInfo.price = price;
    Upgrade upgrade;
    upgrade.type = type;
    upgrade.values.assign(price.size(), 1.0f);
    line->upgradesInfo.upgrades = {upgrade};
    return line;
}

/// The managers with an upgrade interface built from the game's templates; every spot costs 100.
class UpgradeScreensTest : public ::testing::Test {
protected:
    // All references are set before the first frame, because that frame makes the global buttons
    // from the array. The panel starts at alpha 0, hidden, which is where the fade test begins.
    UpgradeScreensTest() {
        GameObject& canvas = engine.CreateGameObject("Canvas");
        canvas.AddComponent<RectTransform>();
        canvas.AddComponent<Canvas>();
        GameObject& panel = engine.CreateGameObject("Global", &canvas.GetTransform());
        panel.AddComponent<RectTransform>();
        panelGroup = &panel.AddComponent<CanvasGroup>();
        panelGroup->alpha = 0.0f;
        GameObject& list = engine.CreateGameObject("Buttons", &panel.GetTransform());
        list.AddComponent<ButtonGrid>();
        upgrades = &managers.AddComponent<UpgradesManager>();
        upgrades->tabScrollParent = Ref<RectTransform>(canvas.GetComponent<RectTransform>());
        upgrades->tabScrollPrefab = {"AreaUpgradeScreens"};
        upgrades->upgradeScreenPrefab = {"FacilityUpgradesScreen"};
        upgrades->globalUpgradeParent = Ref<RectTransform>(&list.AddComponent<RectTransform>());
        upgrades->upgrabeButtonPrefab = {"UpgradeButton"};
        upgrades->canvasGroup = Ref<CanvasGroup>(panelGroup);

        GameObject& globals = engine.CreateGameObject("GlobalUpgrades");
        global = &globals.AddComponent<GlobalUpgrade>();
        // The order here becomes the order of the array, and the global buttons are expected to
        // follow it.
        const std::vector<std::pair<UpgradeType, float>> kinds{
            {UpgradeType::WorkerAmount, 100.0f}, {UpgradeType::Speed, 2.0f}, {UpgradeType::Gains, 5.0f}};
        for (const auto& [type, value] : kinds) {
            Upgradable& u =
                engine.CreateGameObject("Global" + std::string(EnumName(type)), &globals.GetTransform())
                    .AddComponent<Upgradable>();
            u.upgradesSO = Line({10, 20, 30}, type);
            // Replaces the neutral values with the same number for all three levels, so the level
            // has no effect on what these globals give.
            u.upgradesSO->upgradesInfo.upgrades[0].values.assign(3, value);
            global->globalUpgradesArray.emplace_back(&u);
        }
        scene.game->globalUpgrade = Ref<GlobalUpgrade>(global);
    }

    /// A facility of `count` spots of which the first `unlocked` are bought, in area `area`.
    ScreenSceneFacility& AddFacility(int area, FacilityType type, int count, int unlocked) {
        GameObject& object =
            engine.CreateGameObject(std::string(EnumName(type)), &scene.areas[area]->GetTransform());
        ScreenSceneFacility& facility = object.AddComponent<ScreenSceneFacility>();
        facility.facilityName = std::string(EnumName(type));
        facility.facilityType = type;
        // Facility and area are linked both ways: the parent is set here, and the facility joins
        // the area's list at the end.
        facility.parentArea = Ref<GameArea>(scene.areas[area]->area.Get());
        for (int i = 0; i < count; ++i) {
            GameObject& spotObject =
                engine.CreateGameObject("Spot" + std::to_string(i), &object.GetTransform());
            // Spot i stands at x = i, which lets a test tell from the purchase button's position
            // which spot it is offering.
            spotObject.GetTransform().SetPosition(Vector3(static_cast<float>(i), 0.0f, 0.0f));
            // A spot's active state marks it as bought. It must be set before the frame in
            // BuildScreens, which reads it.
            spotObject.SetActive(i < unlocked);
            WorkSpot& spot = spotObject.AddComponent<WorkSpot>();
            spot.upgradesSO = Line({10, 20, 30, 40});
            facility.workSpots.emplace_back(&spot);
        }
        scene.areas[area]->area->facilities.emplace_back(&facility);
        return facility;
    }

    // Call it once the facilities are in place, with their purchase buttons set: what is added
    // later misses this frame and the building of the screens.
    void BuildScreens() {
        engine.Frame(0.02f);  // facilities number their spots and unlock the active ones
        upgrades->InitializeUpgradeTabsAndScreens(scene.game->areaManagers);
    }

    static int Visible(const FacilityUpgrades_Screen& screen) {
        int shown = 0;
        for (const Ref<UpgradeButton>& button : screen.Buttons())
            shown += button->GetGameObject().ActiveSelf();
        return shown;
    }

    // Initialisation runs in declaration order, and each member here needs those above it: the
    // scene needs the engine, and the managers object is found by name in what the scene has made.
    Engine engine{test::WithGameAssets()};
    // The comma expression exists for its side effect: it registers the types before the scene is
    // constructed, and the stored 0 has no meaning. A call in the constructor body would run after
    // the scene.
    int registered = (RegisterGameTypes(engine.Types()), 0);
    test::ManagerScene scene{engine};
    GameObject& managers = *engine.Find("Managers");
    Library& library = managers.AddComponent<Library>();
    // These are pointers because the constructor body fills them in, after the members have been
    // initialised.
    UpgradesManager* upgrades = nullptr;
    GlobalUpgrade* global = nullptr;
    CanvasGroup* panelGroup = nullptr;
};

TEST_F(UpgradeScreensTest, EachUpgradableFacilityGetsOneScreenNumberedInItsArea) {
    AddFacility(0, FacilityType::ResourceSpawn, 2, 1);
    Facility& first = AddFacility(0, FacilityType::Facility1, 2, 1);
    AddFacility(0, FacilityType::Storage, 2, 1);
    Facility& second = AddFacility(0, FacilityType::Facility2, 2, 1);
    Facility& negotiation = AddFacility(1, FacilityType::Negotiation, 3, 3);
    BuildScreens();
    // A second call must leave the three screens as they are instead of adding three more.
    upgrades->InitializeUpgradeTabsAndScreens(scene.game->areaManagers);  // once only

    ASSERT_EQ(upgrades->FacilityScreens().size(), 3u);
    // ResourceSpawn and Storage get no screen and use up no number, so Facility2, added fourth,
    // has index 1. Counting starts again at 0 in the next area.
    const std::vector<std::pair<Facility*, int>> expected{{&first, 0}, {&second, 1}, {&negotiation, 0}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        FacilityUpgrades_Screen& screen = *upgrades->FacilityScreens()[i];
        EXPECT_EQ(screen.ShownFacility(), expected[i].first) << i;
        EXPECT_EQ(screen.index, expected[i].second) << i;
        EXPECT_EQ(expected[i].first->facilityUpgradesScreen, &screen) << i;
        EXPECT_TRUE(screen.IsOpen()) << i;  // every screen is a page of its area's list
    }
    // A money rate facility is upgraded through its first spot alone, on a button showing its rate.
    ASSERT_EQ(upgrades->FacilityScreens()[2]->Buttons().size(), 1u);
    EXPECT_NE(dynamic_cast<Mafia_UpgradeButton*>(upgrades->FacilityScreens()[2]->Buttons()[0].Get()),
              nullptr);
    EXPECT_EQ(dynamic_cast<Mafia_UpgradeButton*>(upgrades->FacilityScreens()[0]->Buttons()[0].Get()),
              nullptr);
}

TEST_F(UpgradeScreensTest, TheFirstLockedSpotIsOfferedAndBuyingItOffersTheNext) {
    Facility& facility = AddFacility(0, FacilityType::Facility1, 3, 1);
    BuildScreens();
    upgrades->OpenFacilityScreen(facility);
    FacilityUpgrades_Screen& screen = *upgrades->ScreenOf(facility);
    ASSERT_TRUE(screen.IsOpen());
    // One bought spot plus the one on offer; the third stays hidden until the second is bought.
    EXPECT_EQ(Visible(screen), 2);
    UpgradeButton& offered = *screen.Buttons()[1];
    EXPECT_TRUE(offered.lockedUpgrade->ActiveSelf());
    EXPECT_EQ(offered.buyPriceText->text, "100");

    // The balance is set directly, so the button must be refreshed before its colour means
    // anything. At 99 against a cost of 100 the click changes neither the workers nor the visible
    // buttons.
    scene.money->silverCoin.value = 99.0;
    upgrades->UpdateAllUpgradeButtons();
    EXPECT_EQ(offered.buyButtonImage->color, library.greyColor);
    offered.On_Click();
    EXPECT_EQ(facility.Worker_Amount(), 1);
    EXPECT_EQ(Visible(screen), 2);

    scene.money->silverCoin.value = 100.0;
    upgrades->UpdateAllUpgradeButtons();
    EXPECT_EQ(offered.buyButtonImage->color, offered.activeColor);
    offered.On_Click();
    EXPECT_EQ(facility.Worker_Amount(), 2);
    EXPECT_EQ(scene.money->silverCoin.value, 0.0);
    EXPECT_FALSE(offered.lockedUpgrade->ActiveSelf());
    // The button just used now shows a bought spot, and the third appears as the new offer: two
    // bought and one offered.
    EXPECT_EQ(Visible(screen), 3);
}

TEST_F(UpgradeScreensTest, TheSpotButtonSellsOnlyWhatIsPaidForAndHidesAfterTheLast) {
    ScreenSceneFacility& facility = AddFacility(0, FacilityType::Facility1, 3, 1);
    GameObject& object = engine.CreateGameObject("AddSpot", &facility.GetTransform());
    AddNewSpotButton& button = object.AddComponent<AddNewSpotButton>();
    // The facility has to know its button before BuildScreens, after which the button is expected
    // to stand at the first locked spot.
    facility.addNewSpotButton = Ref<SpotPurchaseButton>(&button);
    BuildScreens();
    // Spot 0 is bought, so the offer is spot 1, and the button stands at that spot's x of 1 plus
    // its own offset.
    EXPECT_EQ(button.WorkerIndex(), 1);
    EXPECT_EQ(button.GetTransform().Position(), Vector3(1.0f, 0.0f, 0.0f) + button.offset);

    scene.money->silverCoin.value = 99.0;
    button.On_Click();
    EXPECT_EQ(facility.Worker_Amount(), 1);
    EXPECT_EQ(scene.money->silverCoin.value, 99.0);

    // Enough for both remaining spots at 100 each, leaving 50. After the first purchase the button
    // moves on to spot 2, and after the second it has nothing to sell and hides.
    scene.money->silverCoin.value = 250.0;
    button.On_Click();
    EXPECT_EQ(facility.Worker_Amount(), 2);
    EXPECT_EQ(button.GetTransform().Position(), Vector3(2.0f, 0.0f, 0.0f) + button.offset);
    button.On_Click();
    EXPECT_EQ(facility.Worker_Amount(), 3);
    EXPECT_EQ(scene.money->silverCoin.value, 50.0);
    EXPECT_FALSE(object.ActiveSelf());
    EXPECT_TRUE(button.IsFull());
}

TEST_F(UpgradeScreensTest, GlobalButtonsFollowTheArrayAndFocusRefreshesOnlyUnlockedAreas) {
    // One frame is enough to create the global buttons; no facility screens are needed here.
    engine.Frame(0.02f);
    const auto& buttons = upgrades->globalUpgradeButtons();
    ASSERT_EQ(buttons.size(), 3u);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(buttons[i]->upgradable, global->globalUpgradesArray[i].Get()) << i;
        EXPECT_EQ(buttons[i]->levelText->text, "LV 0") << i;
        EXPECT_EQ(buttons[i]->priceText->text, "10") << i;
    }
    // Money put in hand without a currency event: only a refresh shows that it now suffices.
    UpgradeButton& first = *buttons[0];
    scene.money->silverCoin.value = 0.0;
    upgrades->UpdateAllUpgradeButtons();
    EXPECT_EQ(first.upgradeButtonImage->color, library.greyColor);
    scene.money->silverCoin.value = 10.0;
    // With false as the last argument the focus moves to area 1, but the button keeps its grey
    // although 10 coins now cover the price.
    upgrades->Focus(1, false, false);
    EXPECT_EQ(upgrades->areaIndex(), 1);
    EXPECT_TRUE(scene.areas[1]->isFocus);
    EXPECT_EQ(first.upgradeButtonImage->color, library.greyColor);
    // With true as the last argument the same call also refreshes, and the button takes its active
    // colour.
    upgrades->Focus(2, false, true);
    EXPECT_EQ(upgrades->areaIndex(), 2);
    EXPECT_EQ(first.upgradeButtonImage->color, first.activeColor);
}

TEST_F(UpgradeScreensTest, HidingTheGlobalPanelMidFadeFadesOutFromWhereItWas) {
    engine.Frame(0.02f);
    upgrades->ShowGlobalUpgrades();
    EXPECT_TRUE(panelGroup->blocksRaycasts);
    // A short frame stops the fade part of the way, and the alpha reached is kept as the mark that
    // the fade-out must start from.
    engine.Frame(0.05f);
    const float reached = panelGroup->alpha;
    ASSERT_GT(reached, 0.0f);
    upgrades->HideGlobalUpgrades();
    EXPECT_FALSE(panelGroup->blocksRaycasts);  // taps pass at once
    // After a small step the alpha must already be below that mark; a fade-out starting again from
    // full alpha could still be above it.
    engine.Frame(0.02f);
    EXPECT_LT(panelGroup->alpha, reached);
    // Half a second is ample for the rest of the fade, which has to end at exactly 0.
    engine.Frame(0.5f);
    EXPECT_EQ(panelGroup->alpha, 0.0f);
}

}  // namespace
}  // namespace nw
