/*
 * Tests the bar of area tabs together with the upgrade lists, areas and facilities it controls.
 * The fixture builds the bar by hand from the game's templates on top of a small manager scene,
 * then has the upgrades manager create the tabs and screens. Selecting a tab sets the focused
 * area, the visible list and the bar's colour, and the tests follow that chain in both directions,
 * since focusing an area or opening a facility's screen has to select the matching tab. Sliding is
 * tested by playing short frames until the bar has come to rest.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "areas/AreaManager.h"
#include "core/GameTypes.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/ScrollSnap.h"
#include "platform/TextLabel.h"
#include "production/Facility.h"
#include "production/FacilityCollider.h"
#include "production/WorkSpot.h"
#include "progression/UpgradesManager.h"
#include "support/GameAssets.h"
#include "support/ManagerScene.h"
#include "ui/CanvasManager.h"
#include "ui/Tab.h"
#include "ui/TabManager.h"
#include "ui/base/TabScroll.h"

namespace nw {
namespace {

// How far the bar moves down when hidden, so its height is 0 when up and -300 when down.
constexpr float kHidden = 300.0f;
// The four colours all differ, so one comparison shows which field the manager took its colour
// from.
const Color kSurface{0.8f, 0.6f, 0.4f, 1.0f};
const Color kGreen{0.4f, 0.7f, 0.3f, 1.0f};
const Color kOrange{0.9f, 0.5f, 0.2f, 1.0f};
const Color kUnderground{0.3f, 0.3f, 0.4f, 1.0f};

/// Three areas (only the first bought) with a bar built from the game's templates; area 0 has two
/// facilities with screens, each with its tap collider.
class TabManagerTest : public ::testing::Test {
protected:
    TabManagerTest() {
        GameObject& canvas = engine.CreateGameObject("Canvas");
        canvas.AddComponent<RectTransform>();
        canvas.AddComponent<Canvas>();
        GameObject& bar = Element("Bar", canvas);
        background = &bar.AddComponent<Image>();
        GameObject& row = Element("Tabs", bar);
        GameObject& lists = Element("Lists", bar);

        upgrades = &managers.AddComponent<UpgradesManager>();
        upgrades->tabScrollParent = Ref<RectTransform>(lists.GetComponent<RectTransform>());
        upgrades->tabScrollPrefab = {"AreaUpgradeScreens"};
        upgrades->upgradeScreenPrefab = {"FacilityUpgradesScreen"};
        hud = &managers.AddComponent<CanvasManager>();
        bar_ = &managers.AddComponent<TabManager>();
        // These fields are filled in by hand before the first frame runs, as this bar is not
        // loaded from a scene file.
        bar_->tabParent = Ref<RectTransform>(row.GetComponent<RectTransform>());
        bar_->tabPrefab = {"Tab"};
        bar_->container = Ref<RectTransform>(bar.GetComponent<RectTransform>());
        bar_->bgColor = Ref<Image>(background);
        bar_->mediumSurfaceColor = kSurface;
        bar_->greenTabColor = kGreen;
        bar_->orangeTabColor = kOrange;
        bar_->mediumUndergroundColor = kUnderground;
        bar_->hiddenOffset = kHidden;

        for (FacilityType type : {FacilityType::Facility1, FacilityType::Facility2}) {
            GameObject& object =
                engine.CreateGameObject(std::string(EnumName(type)), &scene.areas[0]->GetTransform());
            Facility& facility = object.AddComponent<Facility>();
            facility.facilityType = type;
            // The link is needed both ways: the facility names its area here, and the area's own
            // list receives the facility below.
            facility.parentArea = Ref<GameArea>(scene.areas[0]->area.Get());
            facility.facilityCollider = Ref<FacilityCollider>(&object.AddComponent<FacilityCollider>());
            GameObject& spot = engine.CreateGameObject("Spot", &object.GetTransform());
            // Each work spot gets an upgrades object of its own, empty but not null.
            spot.AddComponent<WorkSpot>().upgradesSO = std::make_shared<UpgradesSO>();
            facility.workSpots.emplace_back(spot.GetComponent<WorkSpot>());
            scene.areas[0]->area->facilities.emplace_back(&facility);
            facilities.push_back(&facility);
        }
        engine.Frame(0.02f);
        // The frame before lets the components added above start up, and the one after does the
        // same for the tabs and screens created here.
        upgrades->InitializeUpgradeTabsAndScreens(scene.game->areaManagers);
        engine.Frame(0.02f);
    }

    GameObject& Element(const std::string& name, GameObject& parent) {
        GameObject& object = engine.CreateGameObject(name, &parent.GetTransform());
        object.AddComponent<RectTransform>().sizeDelta = Vector2(540, 300);
        return object;
    }

    // Uses at(), so a missing tab throws an exception instead of reading past the end.
    Tab& TabAt(int i) { return *bar_->tabs().at(static_cast<std::size_t>(i)); }
    float BarHeight() const { return bar_->container->anchoredPosition.y; }
    void Play(float seconds) {
        // Steps are 0.02 s, so half a second is about 25 frames, give or take one for rounding in
        // the sum.
        for (float t = 0.0f; t < seconds; t += 0.02f) engine.Frame(0.02f);
    }

    Engine engine{test::WithGameAssets()};
    // The comma expression registers the game's types while the members are being initialised. It
    // has to stay between engine and scene, because members are built in order of declaration and
    // the scene needs the types.
    int registered = (RegisterGameTypes(engine.Types()), 0);
    test::ManagerScene scene{engine};
    // Dereferenced at once, so the scene, which supplies this object, must be declared above it.
    GameObject& managers = *engine.Find("Managers");
    UpgradesManager* upgrades = nullptr;
    CanvasManager* hud = nullptr;
    TabManager* bar_ = nullptr;
    Image* background = nullptr;
    std::vector<Facility*> facilities;
};

TEST_F(TabManagerTest, OneTabPerAreaEachWithItsListAndLockedAreasShowAPadlock) {
    ASSERT_EQ(bar_->tabs().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(TabAt(i).index, i);
        // Tab and list are paired by position: tab i holds the i-th list of the upgrades manager.
        EXPECT_EQ(TabAt(i).tabScroll(), upgrades->TabScrolls().at(static_cast<std::size_t>(i)).Get());
    }
    EXPECT_TRUE(TabAt(0).unlocked);
    EXPECT_EQ(TabAt(0).numberText->text, "1");
    EXPECT_FALSE(TabAt(2).unlocked);
    EXPECT_EQ(TabAt(2).pyramidIcon->sprite, bar_->lockSprite);
    // A locked tab shows a single space, not an empty text; once bought it shows its index plus
    // one, as tab 2 does below.
    EXPECT_EQ(TabAt(2).numberText->text, " ");
    // Tabs 1 and 2 are both locked yet differ in colour, so the colour does not depend on the
    // purchase.
    EXPECT_EQ(TabAt(1).tabBG->color, kGreen);
    EXPECT_EQ(TabAt(2).tabBG->color, kOrange);
    // Area 0's two screens are the pages of its list, numbered in facility order.
    EXPECT_EQ(TabAt(0).tabScroll()->scrollSnap->PageCount(), 2);
    EXPECT_EQ(bar_->currentTab(), &TabAt(0));

    bar_->UnlockTab(2);
    EXPECT_TRUE(TabAt(2).unlocked);
    EXPECT_EQ(TabAt(2).pyramidIcon->sprite, bar_->pyramidSprite);
    EXPECT_EQ(TabAt(2).numberText->text, "3");
}

TEST_F(TabManagerTest, SelectingTabTwoFocusesAreaTwoAndSelectsItsOwnTab) {
    bar_->SelectTab(2, false);
    EXPECT_EQ(bar_->currentTab(), &TabAt(2));
    EXPECT_TRUE(scene.areas[2]->isFocus);
    EXPECT_FALSE(scene.areas[0]->isFocus);
    EXPECT_EQ(upgrades->areaIndex(), 2);
    // The bar's current scroll snap has to change with the tab, because page turns act on it.
    EXPECT_EQ(bar_->currentScrollSnap(), TabAt(2).tabScroll()->scrollSnap.Get());
    EXPECT_FALSE(TabAt(0).tabScroll()->GetGameObject().ActiveSelf()) << "one list shows";
    EXPECT_FALSE(TabAt(2).tabScroll()->GetGameObject().ActiveSelf()) << "area 2 is not bought yet";
    // Unlocking the tab already selected must reveal its list without another call to SelectTab.
    bar_->UnlockTab(2);
    EXPECT_TRUE(TabAt(2).tabScroll()->GetGameObject().ActiveSelf()) << "bought, its list shows";
    EXPECT_EQ(background->color, kOrange);

    bar_->ChangeColorThemeUnderground();
    bar_->SelectTab(1, false);
    // The underground theme overrides the tab's own colour: tab 1 would otherwise turn the
    // background green.
    EXPECT_EQ(background->color, kUnderground);
    bar_->ChangeColorThemeSurface();
    // Back on the surface, the colour comes from the tab selected meanwhile, green for tab 1, not
    // the orange seen before the theme changed.
    EXPECT_EQ(background->color, kGreen);
}

// An area focused from the world shows its own tab, not the first one.
TEST_F(TabManagerTest, FocusingAnAreaSelectsThatAreasTab) {
    scene.areas[2]->Focus(false);
    EXPECT_EQ(bar_->currentTab(), &TabAt(2));
    EXPECT_TRUE(scene.areas[2]->isFocus);
    EXPECT_FALSE(scene.areas[0]->isFocus);
}

TEST_F(TabManagerTest, TappingTheSelectedTabSlidesTheBarDownAndAnyTabSlidesItBackUp) {
    bar_->SelectTab(0, false);
    // Lets any slide started by the selection finish; a click during a slide would be ignored.
    Play(0.5f);
    ASSERT_TRUE(bar_->tabsUp);
    // This tab is already selected, so the click lowers the bar instead of selecting anything.
    TabAt(0).OnClick();
    EXPECT_TRUE(bar_->IsAnimatingTabs());
    TabAt(0).OnClick();  // a second slide while sliding is ignored
    Play(0.5f);
    // Had the second click counted, the bar would have turned back and tabsUp would be true.
    EXPECT_FALSE(bar_->tabsUp);
    EXPECT_EQ(BarHeight(), -kHidden);
    // With the bar down no tab stands out, the selected one included, and its area has lost the
    // focus.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(TabAt(i).content->GetTransform().LocalScale().x, 1.0f) << i;
    EXPECT_FALSE(scene.areas[0]->isFocus);

    TabAt(0).OnClick();
    Play(0.5f);
    EXPECT_TRUE(bar_->tabsUp);
    EXPECT_EQ(BarHeight(), 0.0f);
    // The selected tab is enlarged to 1.3 again; the small tolerance allows for float rounding.
    EXPECT_NEAR(TabAt(0).content->GetTransform().LocalScale().x, 1.3f, 1e-5f);
}

TEST_F(TabManagerTest, ALockedTabAsksForThePurchasePopupAndAnUnlockedOneClosesIt) {
    TabAt(1).OnClick();
    // Tab 1's area is not bought, so the click leaves that area as the one the purchase popup is
    // for; null below means no popup is wanted.
    EXPECT_EQ(hud->PyramidPopupArea(), scene.areas[1]);
    TabAt(0).OnClick();
    EXPECT_EQ(hud->PyramidPopupArea(), nullptr);
}

TEST_F(TabManagerTest, TurningToAPageFocusesItsFacilityUnlessTheFloorSwitchTurnedIt) {
    bar_->SelectTab(0, false);
    bar_->SnapToSection(1);
    EXPECT_TRUE(facilities[1]->facilityCollider->isFocus);
    EXPECT_FALSE(facilities[0]->facilityCollider->isFocus);

    // Focus is cleared by hand so that the last check can only pass through a new focus.
    facilities[1]->facilityCollider->UnFocus();
    // The mark lasts for one page turn: turning to page 0 focuses nothing, and the next turn to
    // page 1 focuses its facility again.
    bar_->MarkSwitchClick();
    bar_->SnapToSection(0);
    EXPECT_FALSE(facilities[0]->facilityCollider->isFocus);
    bar_->SnapToSection(1);
    EXPECT_TRUE(facilities[1]->facilityCollider->isFocus);

    // Opening a facility's screen selects its area's tab and turns to its page.
    bar_->SelectTab(2, false);
    // Tab 2 was selected just before, so this call has to change the tab itself; facility 0 is the
    // first page of area 0's list.
    upgrades->OpenFacilityScreen(*facilities[0]);
    EXPECT_EQ(bar_->currentTab(), &TabAt(0));
    EXPECT_EQ(bar_->currentScrollSnap()->CurrentPage(), 0);
}

}  // namespace
}  // namespace nw
