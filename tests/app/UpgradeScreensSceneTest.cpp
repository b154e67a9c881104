/*
 * Plays the default game through touches and the back key, and checks that the upgrade screens
 * show the right page, charge the right price and are drawn where their rects lie. Each test
 * starts its own session with a data folder in a temporary directory. Taps are aimed at points
 * taken from a rect or from the camera, so a check covers the way from input through the interface
 * to levels and coins. A facility's screen has to be opened before its buttons are tapped, and
 * SetCoins both sets the balance and asks the buttons to redraw.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "FrameRenderer.h"
#include "GameSession.h"
#include "SdlHandles.h"
#include "core/base/ConsumableManager.h"
#include "core/base/NumberFormatter.h"
#include "platform/Camera.h"
#include "platform/CanvasGroup.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/RectTransform.h"
#include "platform/ScrollSnap.h"
#include "platform/TextLabel.h"
#include "platform/UiEventSystem.h"
#include "production/Facility.h"
#include "production/WorkSpot.h"
#include "progression/FacilityUpgrades_Screen.h"
#include "progression/UpgradeBadge.h"
#include "progression/UpgradesManager.h"
#include "progression/base/UpgradeButton.h"
#include "support/QuietSession.h"
#include "support/TempDirectory.h"
#include "ui/TabManager.h"

namespace nw {
namespace {

// The length of one hand-stepped frame, in seconds. A tap takes two of them, a thirtieth of a
// second of game time.
constexpr float kFrame = 1.0f / 60.0f;

/// The default game, played through its input as the window feeds it.
class UpgradeScreensSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        SessionOptions options = test::QuietSession(temp.Path() / "data");
        session = std::make_unique<GameSession>(options);
        ASSERT_TRUE(session->Start());
        session->Play(1.0);
        // The managers are fetched after the session has started and played a second. The fixture
        // keeps plain pointers to them and does not own them.
        upgrades = UpgradesManager::Instance();
        ASSERT_NE(upgrades, nullptr);
        money = ConsumableManager::Instance();
    }

    Engine& GetEngine() { return session->GetEngine(); }

    /// Puts coins in hand as a payment would, so every button redraws.
    void SetCoins(double coins) {
        // The balance is written straight into the counter, so the redraw of the buttons is asked
        // for explicitly on the next line.
        money->silverCoin.value = coins;
        upgrades->UpdateAllUpgradeButtons();
    }

    // Looks among the direct children of the first area only. The name has to exist there and
    // carry a Facility, because the result is dereferenced.
    Facility& FacilityNamed(const std::string& name) {
        GameObject* object = GetEngine().Find("Areas/Area0/" + name);
        EXPECT_NE(object, nullptr) << name;
        return *object->GetComponent<Facility>();
    }

    // Press and release get a frame each, so the game sees the finger down in one frame and up in
    // the next.
    void Tap(Vector2 screen) {
        Input& input = GetEngine().System<Input>();
        input.PressTouch(0, screen);
        session->Frame(kFrame);
        input.ReleaseTouch(0, screen);
        session->Frame(kFrame);
    }
    void TapWorld(Vector3 world) { Tap(Vector2(Camera::Main(GetEngine())->WorldToScreenPoint(world))); }
    static Vector2 Centre(const GameObject& object) {
        const ScreenQuad quad = object.GetComponent<RectTransform>()->ScreenCorners();
        // Corners 0 and 2 lie opposite each other, so half their sum is the middle: (10, 20) and
        // (30, 60) give (20, 40).
        return (quad.corners[0] + quad.corners[2]) * 0.5f;
    }
    void TapUi(const GameObject& object) { Tap(Centre(object)); }
    // The half second lets the bar finish its slide, so that a tap aimed afterwards meets the
    // world and not a bar still on its way down.
    void HideBar() {
        GetEngine().System<Input>().PressBack();
        session->Play(0.5);
    }
    // The path is relative to the owner's transform, with a slash between levels, and has to lead
    // to an existing object.
    static const GameObject& Child(const Component& owner, const std::string& path) {
        const Transform* found = owner.GetTransform().Find(path);
        EXPECT_NE(found, nullptr) << path;
        return found->GetGameObject();
    }
    static std::string Text(const Component& owner, const std::string& path) {
        return Child(owner, path).GetComponent<TextLabel>()->text;
    }

    /// Focuses the facility by tapping a part of its pad that no interface covers, then opens its
    /// screen as the facility's page in the tab bar does.
    FacilityUpgrades_Screen& Open(Facility& facility) {
        session->Frame(kFrame);  // the hit test sees the interface as the frame began
        const Camera& camera = *Camera::Main(GetEngine());
        UiEventSystem& ui = GetEngine().System<UiEventSystem>();
        const Vector3 centre = facility.GetTransform().Position() + Vector3(0.0f, 0.1f, 0.0f);
        // A negative x stands for "no free point yet": both loops stop as soon as it turns
        // positive or zero, and the check after them fails if it never did.
        Vector2 free(-1.0f);
        // Tries a grid of up to 55 points around the pad's centre, 11 steps along z by 5 along x,
        // and keeps the first one the interface leaves free.
        for (float z = -2.5f; z <= 2.5f && free.x < 0.0f; z += 0.5f) {
            for (float x = -0.8f; x <= 0.8f && free.x < 0.0f; x += 0.4f) {
                const Vector2 screen(camera.WorldToScreenPoint(centre + Vector3(x, 0.0f, z)));
                if (!ui.IsPointerOverUi(screen)) free = screen;
            }
        }
        EXPECT_GE(free.x, 0.0f) << "the interface covers all of " << facility.facilityName;
        Tap(free);
        // Judges the tap by the collider's focus and its active marker, so a tap that landed on
        // something else is reported here and not by a later check on the screen.
        const FacilityCollider* collider = facility.facilityCollider.Get();
        EXPECT_TRUE(collider != nullptr && collider->isFocus && collider->selectedFaciliyFx &&
                    collider->selectedFaciliyFx->ActiveSelf())
            << facility.facilityName << " shows its marker";
        session->Play(0.5);  // the bar slides up and the list settles on the facility's page
        FacilityUpgrades_Screen* screen = upgrades->ScreenOf(facility);
        EXPECT_NE(screen, nullptr);
        return *screen;
    }

    // Declared before the session so that it is destroyed after it: the folder outlives the game
    // that uses it for its data.
    test::TempDirectory temp;
    std::unique_ptr<GameSession> session;
    UpgradesManager* upgrades = nullptr;
    ConsumableManager* money = nullptr;
};

// Opens yard, stack and yard again to show that each opening turns the same list to that
// facility's page. Then it tries to buy a level of the yard's second spot with one coin too few,
// and again with seven too many.
TEST_F(UpgradeScreensSceneTest, ATappedFacilityOpensItsScreenWhoseButtonsBuyAtTheTablePrice) {
    Facility& yard = FacilityNamed("PeelingYard");
    Facility& stack = FacilityNamed("PeeledStack");
    // Counts the screens whose facility belongs to the area with index 0. Empty entries and
    // screens that show no facility or one without an area are passed over.
    const auto firstArea = std::count_if(
        upgrades->FacilityScreens().begin(), upgrades->FacilityScreens().end(), [](const auto& screen) {
            const Facility* shown = screen ? screen->ShownFacility() : nullptr;
            return shown != nullptr && shown->parentArea && shown->parentArea->Index() == 0;
        });
    EXPECT_EQ(firstArea, 3);  // the log pile and the pyramid site have none
    FacilityUpgrades_Screen& screen = Open(yard);
    EXPECT_TRUE(screen.IsOpen());
    // The reference is kept through all three openings, so the page checks below read one list. A
    // screen's index is its page number there.
    const ScrollSnap& list = *TabManager::Instance()->currentScrollSnap();
    EXPECT_EQ(list.CurrentPage(), screen.index);
    HideBar();  // the raised bar covers the stack
    FacilityUpgrades_Screen& stackScreen = Open(stack);
    EXPECT_TRUE(stackScreen.IsOpen());
    EXPECT_EQ(list.CurrentPage(), stackScreen.index);  // one page at a time
    HideBar();
    Open(yard);
    EXPECT_EQ(list.CurrentPage(), screen.index);
    EXPECT_EQ(Text(screen, "Header/Title"), "PeelingYard");

    // Spot 2 is unlocked in a new game: its price is the table's times its position + 1.
    WorkSpot& spot = *yard.workSpots[1];
    ASSERT_TRUE(spot.is_Unlocked);
    UpgradeButton& button = *screen.Buttons().at(1);
    ASSERT_TRUE(button.GetGameObject().ActiveSelf());
    // Entry n of the table is the price of going from level n to n + 1, before the spot's factor.
    const std::vector<int>& table = spot.upgradesSO->upgradesInfo.price;
    const int level = spot.GetUpgradeLevel();
    // The spot sits at position 1, so its factor is 2: a table entry of 50 would cost 100.
    const double price = table[level] * 2.0;
    const GameObject& buy = Child(button, "Buy");

    // One coin short: the button still shows the full price, and tapping it must change neither
    // the level nor the balance.
    SetCoins(price - 1.0);
    EXPECT_EQ(Text(button, "Buy/Price"), NumberFormatter::Format(price, NumberFormat::Value));
    EXPECT_FALSE(button.CanBuy());
    TapUi(buy);
    EXPECT_EQ(spot.GetUpgradeLevel(), level);
    EXPECT_EQ(money->silverCoin.value, price - 1.0);

    // The seven extra coins have to be exactly what is left, which shows that the displayed price
    // was taken once and in full.
    SetCoins(price + 7.0);
    TapUi(buy);
    EXPECT_EQ(spot.GetUpgradeLevel(), level + 1);
    EXPECT_EQ(money->silverCoin.value, 7.0);
    EXPECT_EQ(Text(button, "Level"), "LV " + std::to_string(level + 1));
    EXPECT_EQ(Text(button, "Buy/Price"),
              NumberFormatter::Format(table[level + 1] * 2.0, NumberFormat::Value));

    // The back key slides the bar down, out of the world's way.
    HideBar();
    EXPECT_FALSE(TabManager::Instance()->tabsUp);
}

// Starts the first spot three levels below its maximum and asks for ten, so the purchase has to
// shrink to the three that exist.
TEST_F(UpgradeScreensSceneTest, TenLevelsNearTheMaxBuyOnlyTheLevelsLeftForTheirSum) {
    Facility& yard = FacilityNamed("PeelingYard");
    WorkSpot& spot = *yard.workSpots[0];
    const std::vector<int>& table = spot.upgradesSO->upgradesInfo.price;
    const int maxLevel = spot.GetUpgradeMaxLevel();
    // Sets the level directly, with no purchase and before the screen is opened.
    spot.Load(maxLevel - 3);
    FacilityUpgrades_Screen& screen = Open(yard);
    TapUi(Child(screen, "Header/Amounts/Ten"));
    EXPECT_EQ(upgrades->BuyAmount(), UpgradeAmount::Ten);

    // The last paid step starts at maxLevel - 1. With a maximum of 10 the sum is entries 7, 8 and
    // 9, and the spot at position 0 has a factor of 1.
    const double sum = table[maxLevel - 3] + table[maxLevel - 2] + table[maxLevel - 1];
    UpgradeButton& button = *screen.Buttons().at(0);
    // One coin below the sum buys nothing at all, although the coins might cover some of the three
    // levels: the bundle is all or nothing.
    SetCoins(sum - 1.0);
    EXPECT_EQ(Text(button, "Buy/Price"), NumberFormatter::Format(sum, NumberFormat::Value));
    EXPECT_EQ(button.LevelsShown(), 3);
    TapUi(Child(button, "Buy"));
    EXPECT_EQ(spot.GetUpgradeLevel(), maxLevel - 3);
    EXPECT_EQ(money->silverCoin.value, sum - 1.0);

    // The exact sum is enough and leaves zero. At the maximum the button shows a word for the
    // level and a dash for the price.
    SetCoins(sum);
    TapUi(Child(button, "Buy"));
    EXPECT_EQ(spot.GetUpgradeLevel(), maxLevel);
    EXPECT_EQ(money->silverCoin.value, 0.0);
    EXPECT_EQ(Text(button, "Level"), "MAX");
    EXPECT_EQ(Text(button, "Buy/Price"), "-");
}

TEST_F(UpgradeScreensSceneTest, TheLockPanelSellsTheNextSpotAndTheBadgeMarksWhatCanBeBought) {
    // The stack's carriers come with its upgrades; the works sell their spots.
    Facility& works = FacilityNamed("TriangleWorks");
    // The number of workers doubles as the index of the first locked spot. With 2 unlocked, button
    // 2 is offered with its lock and button 3 stays hidden. The test reads position unlocked + 1
    // too, so the works need two empty spots.
    const int unlocked = works.Worker_Amount();
    ASSERT_LT(unlocked, static_cast<int>(works.workSpots.size()));
    const GameObject& badge = Child(works, "Badge");
    SetCoins(0.0);
    EXPECT_FALSE(badge.ActiveSelf());
    SetCoins(1e6);
    EXPECT_TRUE(badge.ActiveSelf());

    FacilityUpgrades_Screen& screen = Open(works);
    UpgradeButton& offered = *screen.Buttons().at(static_cast<std::size_t>(unlocked));
    ASSERT_TRUE(offered.GetGameObject().ActiveSelf());
    EXPECT_FALSE(screen.Buttons().at(static_cast<std::size_t>(unlocked) + 1)->GetGameObject().ActiveSelf());
    const GameObject& lock = Child(offered, "Lock");
    ASSERT_TRUE(lock.ActiveSelf());
    // Paid from the million coins set above. The sale adds a worker, takes the lock off this
    // button and brings out the one after it.
    TapUi(Child(offered, "Lock/Unlock"));
    EXPECT_EQ(works.Worker_Amount(), unlocked + 1);
    EXPECT_FALSE(lock.ActiveSelf());
    EXPECT_TRUE(screen.Buttons().at(static_cast<std::size_t>(unlocked) + 1)->GetGameObject().ActiveSelf());
    // The spot button over the facility moved on to the next empty spot.
    const GameObject& spotButton = Child(works, "AddSpotButton");
    const Vector3 next = works.workSpots[static_cast<std::size_t>(unlocked) + 1]->GetTransform().Position();
    EXPECT_NEAR(spotButton.GetTransform().Position().x, next.x, 1e-4f);
    EXPECT_NEAR(spotButton.GetTransform().Position().z, next.z, 1e-4f);
}

// Renders the open screen to a surface and compares single pixels with the colours of the Image
// components whose rects contain them.
TEST_F(UpgradeScreensSceneTest, AnOpenScreenIsDrawnWhereItsRectsAre) {
    // Declared before the surface, so SDL is shut down only after the picture has been released.
    SdlRuntime sdl{0};
    FacilityUpgrades_Screen& screen = Open(FacilityNamed("TriangleWorks"));
    // With no coins the first button cannot be paid for, which gives the greyed buy button sampled
    // below.
    SetCoins(0.0);
    SurfaceHandle picture = RenderToSurface(GetEngine(), 540, 960);
    ASSERT_TRUE(picture);
    // Set NW_UPGRADE_SHOTS to a folder to look at the picture.
    if (const char* dir = std::getenv("NW_UPGRADE_SHOTS"))
        WriteScreenshot(GetEngine(), std::filesystem::path(dir) / "screen.png");
    // Screen points count y upwards and picture rows count downwards, so in a picture 960 high y =
    // 0 reads row 959. Points outside are pulled to the nearest edge.
    const auto pixel = [&](Vector2 screenPoint) {
        const int x = std::clamp(static_cast<int>(screenPoint.x), 0, picture->w - 1);
        const int y = std::clamp(picture->h - 1 - static_cast<int>(screenPoint.y), 0, picture->h - 1);
        // The pitch is the length of a row in bytes. Dividing by 4 turns it into pixels, which
        // holds for a format of 32 bits per pixel.
        const Uint32 value = static_cast<const Uint32*>(picture->pixels)[y * (picture->pitch / 4) + x];
        SDL_Color c{};
        SDL_GetRGBA(value, picture->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    };
    const auto colourOf = [](const GameObject& object) { return object.GetComponent<Image>()->color; };
    // Allows two steps of 255 per channel for rounding and ignores alpha.
    const auto matches = [](SDL_Color c, Color expected) {
        const auto near = [](Uint8 channel, float e) { return std::abs(channel - e * 255.0f) <= 2.0f; };
        return near(c.r, expected.r) && near(c.g, expected.g) && near(c.b, expected.b);
    };
    // A corner of the panel, the header strip, a button's card and its greyed buy button: each
    // drawn in its own colour at the place its rect gives.
    const GameObject& header = Child(screen, "Header");
    const ScreenQuad panel = screen.GetGameObject().GetComponent<RectTransform>()->ScreenCorners();
    // Sampled two pixels inside the lower left corner. Each sample has to fall on bare background,
    // since text or an icon there would give another colour.
    EXPECT_TRUE(matches(pixel(panel.corners[0] + Vector2(2.0f, 2.0f)), colourOf(screen.GetGameObject())));
    EXPECT_TRUE(matches(pixel(Centre(header) + Vector2(-60.0f, 0.0f)), colourOf(header)));
    const UpgradeButton& first = *screen.Buttons().at(0);
    const ScreenQuad card = first.GetGameObject().GetComponent<RectTransform>()->ScreenCorners();
    EXPECT_TRUE(matches(pixel(card.corners[2] - Vector2(3.0f, 3.0f)), colourOf(first.GetGameObject())));
    EXPECT_TRUE(
        matches(pixel(Centre(Child(first, "Buy")) + Vector2(-40.0f, 0.0f)), colourOf(Child(first, "Buy"))));
    // The panel keeps to the lower part of the screen; the world shows above it.
    EXPECT_LE(panel.corners[1].y, 960.0f * 0.41f);
    EXPECT_FALSE(
        matches(pixel(Vector2(270.0f, panel.corners[1].y + 10.0f)), colourOf(screen.GetGameObject())));
}

// Reaches the global upgrades through their tab, then opens a facility to show that the global
// panel gives way.
TEST_F(UpgradeScreensSceneTest, TheGlobalTabOpensOneButtonPerGlobalUpgradeInOrder) {
    const GameObject& panel = *GetEngine().Find("UpgradesCanvas/TabBar/Lists/GlobalList/Content/GlobalPanel");
    TapUi(*GetEngine().Find("UpgradesCanvas/TabBar/Tabs/GlobalTab"));
    session->Play(0.5);
    EXPECT_EQ(panel.GetComponent<CanvasGroup>()->alpha, 1.0f);
    const auto& buttons = upgrades->globalUpgradeButtons();
    // Stops the test on a wrong count, because the loop below indexes four entries.
    ASSERT_EQ(buttons.size(), 4u);
    const char* names[] = {"HireWorkers", "SwiftFeet", "GoldenTouch", "SharpAxes"};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(buttons[i]->upgradable->upgradeName(), names[i]);
    if (const char* dir = std::getenv("NW_UPGRADE_SHOTS")) {
        SdlRuntime sdl{0};
        WriteScreenshot(GetEngine(), std::filesystem::path(dir) / "global.png");
    }
    // A facility's screen takes the panel's place.
    Open(FacilityNamed("TriangleWorks"));
    // A panel that no longer blocks raycasts lets taps through to what has taken its place.
    EXPECT_FALSE(panel.GetComponent<CanvasGroup>()->blocksRaycasts);
}

}  // namespace
}  // namespace nw
