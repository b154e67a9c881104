/*
 * Drives the perk screen from saved player data to bought bonuses. The manager reads levels and
 * points from the player record on its first activation, builds rows of buttons from the perk
 * asset, and writes purchases and cleaned levels back to that record. Tests therefore change the
 * record or the asset before Begin, then call Open and tap buttons. Values changed later need a
 * refresh call or a new tap before the screen shows them. The checks cover row layout, connecting
 * lines, selection, buying, damaged levels and the ascend popup.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "camera_input/CameraController.h"
#include "core/PrestigeSystem.h"
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/LogCapture.h"
#include "platform/RectTransform.h"
#include "platform/TextLabel.h"
#include "progression/ParentPerkButton.h"
#include "progression/PerksManager.h"
#include "progression/PerksSO.h"
#include "progression/Popup.h"
#include "progression/UpgradesManager.h"
#include "support/AssetEngine.h"

namespace nw {
namespace {

constexpr const char* kPerksPanel = "PerksScreen/Window/Panel";

/// The game's perk screen and asset on the test managers, with the record's levels and points set
/// before the manager's first activation.
class PerksTest : public ::testing::Test {
protected:
    // Builds the scene but plays no frame, so the manager has not yet been activated when a test
    // body starts. This gap is what lets a test replace the asset or edit the record first.
    PerksTest() {
        app.engine->CreateGameObject("Prestige").AddComponent<PrestigeSystem>();
        const std::string panel = kPerksPanel;
        // Field values for the manager in the form saved scenes use: a ref is a path starting at
        // the PerksScreen object, and an asset is looked up by name. The three parent buttons are
        // listed in row order.
        nlohmann::ordered_json perksFields = {{"parentPerkButton",
                                               {{{"ref", panel + "/Tree/Row0/Parent"}},
                                                {{"ref", panel + "/Tree/Row1/Parent"}},
                                                {{"ref", panel + "/Tree/Row2/Parent"}}}},
                                              {"perksSO", {{"asset", "Perks"}}},
                                              {"container", {{"ref", "PerksScreen/Window"}}},
                                              {"prestigeButton", {{"ref", panel + "/Ascend"}}},
                                              {"prestigePointsTxt", {{"ref", panel + "/Points"}}},
                                              {"prestigePointsToGetTxt", {{"ref", panel + "/Ascend/ToGet"}}},
                                              {"popup", {{"ref", "PerksScreen"}}},
                                              {"nextRunInfosPopup", {{"ref", "PerksScreen/Window/NextRun"}}},
                                              {"closeButton", {{"ref", panel + "/Close"}}}};
        // The screen is listed first because the refs of the second object point into it. The
        // address of the built result is kept, and later paths are resolved beneath it.
        screen = &app.Build(nlohmann::ordered_json::array(
            {{{"instance", "PerksScreen"}},
             {{"name", "Perks"}, {"components", {{{"type", "PerksManager"}, {"fields", perksFields}}}}}}));
        perks = PerksManager::Instance();
    }

    // Returns the live record, not a copy, so a test can write through it and later see what the
    // manager stored there.
    PlayerData& Record() { return app.managers->data->Player_Data(); }
    /// Runs the manager's first activation, which reads the levels and builds the tree.
    void Begin() { app.Play(1.0 / 60.0); }
    void Open() {
        perks->Show();
        app.Play(0.3);
    }
    GameObject& Object(std::string_view path) { return app.Child(*screen, path); }
    template <class T>
    T& At(std::string_view path) {
        // The screen is already the PerksScreen object, so that first part is cut from the panel
        // path. For example, Close becomes Window/Panel/Close.
        return app.At<T>(*screen, std::string(kPerksPanel).substr(std::string("PerksScreen/").size()) + "/" +
                                      std::string(path));
    }
    /// The buttons of kind `type`, parent first.
    std::vector<PerkButton*> Row(PerkType type) {
        std::vector<PerkButton*> row;
        for (const Ref<PerkButton>& button : perks->perkButtons) {
            // Empty refs are skipped. The order of perkButtons is kept, and the parent-first
            // promise rests on it.
            if (button && button->myBaseInfos.type == type) row.push_back(button.Get());
        }
        return row;
    }
    PerkButton& Level(PerkType type, int entry) {
        for (PerkButton* button : Row(type)) {
            // An entry is a ladder index, not a position in the row. Index 0 means nothing bought
            // and has no button, so the parent carries 1.
            if (button->myLevelInfos.index == entry) return *button;
        }
        ADD_FAILURE() << "no button for level " << entry;
        return *Row(type).front();
    }
    /// Where the button starts on the canvas, from the left.
    static float Left(PerkButton& button) {
        return button.GetGameObject().GetComponent<RectTransform>()->CanvasCorners()[0].x;
    }
    // Clicks the button component directly, so no screen position or pointer input is involved.
    void Tap(PerkButton& button) { button.GetGameObject().GetComponent<Button>()->Click(); }
    // An unset ref counts as not shown, so a negative check passes for a missing object as well as
    // for an inactive one.
    static bool Shown(const Ref<GameObject>& object) { return object && object->ActiveSelf(); }

    test::AssetEngine app;
    GameObject* screen = nullptr;
    PerksManager* perks = nullptr;
};

/// A ladder of `entries` levels, level l priced l and worth 10 × l percent.
PerksInfo PerkLadder(int row, PerkType type, int entries) {
    PerksInfo info;
    info.index = row;
    info.name = "Kind " + std::to_string(row);
    info.type = type;
    // Level 0 costs nothing and gives nothing; level 3, for example, costs 3 and gives 30 percent.
    // The x part is the price and the y part the bonus.
    for (int l = 0; l < entries; ++l) {
        PerksLevel level;
        level.index = l;
        level.price_value = Vector2(static_cast<float>(l), 10.0f * static_cast<float>(l));
        info.perksLevels.push_back(level);
    }
    return info;
}

TEST_F(PerksTest, FiveLevelsMakeAParentAndThreeChildrenThatReadOutwardOnEitherSide) {
    auto ladders = std::make_shared<PerksSO>();
    ladders->perksInfos = {PerkLadder(0, PerkType::TapBoost, 5), PerkLadder(1, PerkType::GainsBonus, 5),
                           PerkLadder(2, PerkType::AscensionBonus, 5)};
    // Has to happen before Begin, because the first activation builds the rows from whichever
    // asset is set at that moment.
    perks->perksSO = ladders;
    Begin();
    Open();

    // Five entries have indexes 0 to 4, so the top level is 4. Each of the three rows then has
    // four buttons, one parent and three children, which gives 12.
    EXPECT_EQ(perks->GetPerkeMaxLevel(PerkType::TapBoost), 4);
    EXPECT_EQ(perks->GetPerkeMaxLevel(PerkType::none), 0);
    EXPECT_EQ(perks->perkButtons.size(), 12u);
    const auto entriesLeftToRight = [&](PerkType type) {
        std::vector<PerkButton*> row = Row(type);
        // Sorting by canvas position tests where the buttons really are, whatever order they were
        // created in.
        std::sort(row.begin(), row.end(), [](PerkButton* a, PerkButton* b) { return Left(*a) < Left(*b); });
        std::vector<int> entries;
        for (PerkButton* button : row) entries.push_back(button->myLevelInfos.index);
        return entries;
    };
    EXPECT_EQ(entriesLeftToRight(PerkType::TapBoost), (std::vector<int>{1, 2, 3, 4}));    // a right row
    EXPECT_EQ(entriesLeftToRight(PerkType::GainsBonus), (std::vector<int>{4, 3, 2, 1}));  // a left row
    // The left row's nearest child sits one gap from its parent, however short the row is.
    const float parentX = Left(Level(PerkType::GainsBonus, 1));
    const float nearestX = Left(Level(PerkType::GainsBonus, 2));
    const float farX = Left(Level(PerkType::GainsBonus, 4));
    // Children 2 and 4 are two gaps apart, so half their distance is one gap. The parent has to be
    // exactly that far from child 2.
    EXPECT_NEAR(parentX - nearestX, (nearestX - farX) / 2.0f, 0.01f);
}

TEST_F(PerksTest, LinesJoinWhatIsBoughtAndPointAtTheNextLevelOfALeftRow) {
    Record().tapBoostLevel = 2;        // row 0, right
    Record().gainsBonusLevel = 2;      // row 1, left
    Record().ascencionBonusLevel = 0;  // row 2, the last
    Begin();
    perks->UpdateAllPerkInfos();
    const auto lines = [&](PerkType type, int entry) {
        PerkButton& button = Level(type, entry);
        std::string shown;
        // The names are joined in this fixed order, so the expected strings below must list right,
        // left, top and down in the same order.
        for (const char* name : {"RightLine", "LeftLine", "TopLine", "DownLine"}) {
            if (app.Child(button.GetGameObject(), name).ActiveSelf())
                shown += std::string(shown.empty() ? "" : " ") + name;
        }
        return shown;
    };
    struct Case {
        PerkType type;
        int entry;
        const char* shown;
    };
    // With level 2 bought, the link to level 3 is drawn by different buttons. In the right row,
    // button 2 shows its own right line; in the left row, button 3 shows a right line back towards
    // 2, and button 2 shows nothing.
    for (const Case& c :
         {Case{PerkType::TapBoost, 1, "RightLine DownLine"}, Case{PerkType::TapBoost, 2, "RightLine"},
          Case{PerkType::TapBoost, 3, ""}, Case{PerkType::GainsBonus, 1, "LeftLine TopLine DownLine"},
          Case{PerkType::GainsBonus, 2, ""}, Case{PerkType::GainsBonus, 3, "RightLine"},
          Case{PerkType::GainsBonus, 4, ""}, Case{PerkType::AscensionBonus, 1, ""}}) {
        EXPECT_EQ(lines(c.type, c.entry), c.shown) << EnumName(c.type) << " level " << c.entry;
    }
    // The record is changed after activation here, so SetPerks has to take in the new level before
    // UpdateAllPerkInfos redraws the lines. Level 5 is the top of this ladder.
    Record().ascencionBonusLevel = 5;
    perks->SetPerks();
    perks->UpdateAllPerkInfos();
    EXPECT_EQ(lines(PerkType::AscensionBonus, 1), "RightLine TopLine") << "the last row has no line down";
    EXPECT_EQ(lines(PerkType::AscensionBonus, 5), "") << "the end of a right row points nowhere";
}

TEST_F(PerksTest, OpeningSelectsTheFirstRowAndATapMovesTheOneSelection) {
    GameObject& panelObject = app.engine->CreateGameObject("GlobalPanel");
    CanvasGroup& panel = panelObject.AddComponent<CanvasGroup>();
    UpgradesManager& upgrades = app.engine->CreateGameObject("Upgrades").AddComponent<UpgradesManager>();
    upgrades.canvasGroup = Ref<CanvasGroup>(&panel);
    CameraController& camera = app.engine->CreateGameObject("Camera").AddComponent<CameraController>();
    Begin();
    // The global panel is opened and given time to fade in, so that the later fade to 0 and back
    // to 1 can be observed.
    upgrades.ShowGlobalUpgrades();
    app.Play(0.5);
    // Turned off by hand so that finding it on after the close proves that closing the screen
    // switched it back on.
    camera.isEnabled = false;

    Open();
    EXPECT_TRUE(perks->popup->IsOpen());
    app.Play(0.3);
    EXPECT_EQ(panel.alpha, 0.0f) << "the global upgrade panel fades out under the screen";
    PerkButton& first = Level(PerkType::TapBoost, 1);
    // No tap has happened yet: opening alone must select the parent of the first row and fill the
    // info panel.
    EXPECT_EQ(perks->selectedPerkButton.Get(), &first);
    EXPECT_TRUE(Shown(first.selectedGO) && !Shown(first.unselectedGO));
    EXPECT_EQ(At<TextLabel>("Infos/Tittle").text, "FERVENT HANDS");

    PerkButton& other = Level(PerkType::GainsBonus, 3);
    Tap(other);
    EXPECT_EQ(perks->selectedPerkButton.Get(), &other);
    EXPECT_TRUE(Shown(other.selectedGO));
    EXPECT_TRUE(!Shown(first.selectedGO) && Shown(first.unselectedGO)) << "one selection at a time";
    EXPECT_EQ(At<TextLabel>("Infos/Tittle").text, "PHARAOH'S FAVOUR");

    At<Button>("Close").Click();
    app.Play(0.5);
    EXPECT_FALSE(perks->popup->IsOpen());
    EXPECT_TRUE(camera.isEnabled) << "the camera is the player's again";
    EXPECT_FLOAT_EQ(panel.alpha, 1.0f);

    // Second round with the global panel closed beforehand. Closing the perk screen must restore
    // the panel's earlier state, not simply show it.
    upgrades.HideGlobalUpgrades();
    camera.isEnabled = false;
    Open();
    // Goes through the input system instead of the close button, so this way out must run the same
    // clean-up.
    app.engine->System<Input>().PressBack();
    app.Play(1.0);
    EXPECT_FALSE(perks->popup->IsOpen());
    EXPECT_TRUE(camera.isEnabled) << "closing by the back key gives the game back too";
    EXPECT_EQ(panel.alpha, 0.0f) << "a global panel that was closed stays closed";
}

TEST_F(PerksTest, TheBuyPanelShowsLockedUnaffordableAndBoughtLevels) {
    Record().tapBoostLevel = 1;
    Record().prestigePoints = 5.0;  // level 2 costs 6
    Begin();
    Open();
    Button& buy = At<Button>("Infos/Buy");
    GameObject& locked = Object("Window/Panel/Infos/Buy/Locked");
    GameObject& unavailable = Object("Window/Panel/Infos/Unavailable");
    struct Case {
        int entry;
        bool buyShown, interactable, lockedShown, unavailableShown;
        const char* price;
    };
    // With level 1 bought and 5 points, level 3 is locked because level 2 comes first. Level 2 is
    // next but costs 6, so it is unavailable, and level 1 is already owned, so its buy button is
    // hidden.
    for (const Case& c : {Case{3, true, false, true, false, "10"}, Case{2, true, false, false, true, "6"},
                          Case{1, false, false, false, false, "3"}}) {
        Tap(Level(PerkType::TapBoost, c.entry));
        EXPECT_EQ(buy.GetGameObject().ActiveSelf(), c.buyShown) << "level " << c.entry;
        if (c.buyShown) {
            EXPECT_EQ(buy.interactable, c.interactable) << "level " << c.entry;
        }
        // The marks are not checked for the bought level, where the whole buy button is hidden.
        if (c.entry != 1) {
            EXPECT_EQ(locked.ActiveSelf(), c.lockedShown) << "level " << c.entry;
            EXPECT_EQ(unavailable.ActiveSelf(), c.unavailableShown) << "level " << c.entry;
        }
        EXPECT_EQ(At<TextLabel>("Infos/Price").text, c.price) << "level " << c.entry;
    }
    Tap(Level(PerkType::TapBoost, 2));
    EXPECT_EQ(At<TextLabel>("Infos/Description").text, "TAP BOOST <color=#A0CC35>+ 40%</color>");
    Record().prestigePoints = 6.0;
    // Points were written straight into the record, so the same level is tapped again to make the
    // panel compare the price with them.
    Tap(Level(PerkType::TapBoost, 2));
    EXPECT_TRUE(buy.interactable && !unavailable.ActiveSelf()) << "exactly enough points buy it";
}

TEST_F(PerksTest, BuyingTakesTheNextLevelItsPriceAndGivesItsBonusUntilTheTop) {
    Record().prestigePoints = 100.0;
    Record().hapticsOn = true;
    Begin();
    EXPECT_EQ(perks->GainsBonus(), 0.0f) << "level 0 gives the first entry's bonus";
    Open();
    Tap(Level(PerkType::GainsBonus, 1));
    // Counted after the tap and just before the purchase, so the difference of one belongs to
    // buying alone. Haptics were switched on in the record above.
    const int pulses = app.engine->GetHaptics().impactPulses;
    At<Button>("Infos/Buy").Click();
    EXPECT_EQ(perks->GetPerkLevel(PerkType::GainsBonus), 1);
    EXPECT_EQ(Record().gainsBonusLevel, 1);
    EXPECT_FLOAT_EQ(perks->GainsBonus(), 10.0f);
    // The first level costs 3, so 100 points become 97.
    EXPECT_DOUBLE_EQ(Record().prestigePoints, 97.0);
    EXPECT_EQ(app.engine->GetHaptics().impactPulses, pulses + 1);
    EXPECT_TRUE(Level(PerkType::GainsBonus, 1).isUnlocked);
    EXPECT_FALSE(At<Button>("Infos/Buy").GetGameObject().ActiveSelf())
        << "the bought level's panel has no buy";

    // Level 1 is already owned, so four calls reach level 5 and the last two must change neither
    // the level nor the points.
    for (int i = 0; i < 6; ++i) perks->BuyPerk();  // four to the top, then nothing
    EXPECT_EQ(Record().gainsBonusLevel, 5);
    EXPECT_FLOAT_EQ(perks->GainsBonus(), 100.0f);
    // The five prices add up to 60, which leaves 40 points. A charge for either of the two extra
    // calls would show up here.
    EXPECT_DOUBLE_EQ(Record().prestigePoints, 100.0 - 3 - 6 - 10 - 16 - 25);
    EXPECT_EQ(At<TextLabel>("Infos/Price").text, "-") << "nothing is left to pay for";
    EXPECT_EQ(perks->GetPerkLevel(PerkType::TapBoost), 0) << "other kinds are untouched";
}

TEST_F(PerksTest, ABoughtGainsLevelRaisesWhatAFacilityPays) {
    // Both steps have the same base of 20, so any difference between their payouts comes from the
    // perk and not from the table.
    auto gains = std::make_shared<GainsSO>();
    gains->areas.resize(1);
    gains->areas[0].steps = {{FacilityType::Facility1, 20.0f}, {FacilityType::FinalDelivery, 20.0f}};
    app.managers->game->gainsSO = gains;
    // Exactly the price of the first gains level, so the one purchase below goes through and uses
    // up the points.
    Record().prestigePoints = 3.0;
    Begin();
    GameManager& game = *app.managers->game;
    EXPECT_FLOAT_EQ(game.GenerateMoney(app.managers->areas[0], FacilityType::Facility1, 0, 0), 20.0f);
    Open();
    Tap(Level(PerkType::GainsBonus, 1));
    At<Button>("Infos/Buy").Click();
    // The bonus is a percentage on top of the base: 20 plus 10 percent is 22.
    EXPECT_FLOAT_EQ(game.GenerateMoney(app.managers->areas[0], FacilityType::Facility1, 0, 0), 22.0f);
    EXPECT_FLOAT_EQ(game.GenerateMoney(app.managers->areas[0], FacilityType::FinalDelivery, 0, 0), 20.0f)
        << "the final delivery has its own perk";
}

TEST_F(PerksTest, SavedLevelsPastTheTopAreCutBackOneLogLineEachAndTheRestKept) {
    Record().tapBoostLevel = 99;
    Record().gainsBonusLevel = 3;
    // Just one past the top of 5, the smallest level that must be cut, while 99 above is far
    // outside. The gains level of 3 is valid and must produce no log line.
    Record().ascencionBonusLevel = 6;
    // Capturing starts before Begin because the levels are checked, and the lines written, during
    // the first activation.
    LogCapture log;
    Begin();
    EXPECT_EQ(log.Count("TapBoost level 99"), 1);
    EXPECT_EQ(log.Count("AscensionBonus level 6"), 1);
    EXPECT_EQ(log.Count("GainsBonus"), 0);
    EXPECT_EQ(Record().tapBoostLevel, 5) << "the cleaned level is in the record for the next save";
    EXPECT_EQ(Record().gainsBonusLevel, 3);
    EXPECT_EQ(Record().ascencionBonusLevel, 5);
    // The bonuses are read at the cleaned levels: the two cut ones give their level 5 values, and
    // gains gives its level 3 value of 45.
    EXPECT_FLOAT_EQ(perks->TapBoost(), 150.0f);
    EXPECT_FLOAT_EQ(perks->GainsBonus(), 45.0f);
    EXPECT_FLOAT_EQ(perks->AscencionBonus(), 130.0f);
}

TEST_F(PerksTest, AKindWithoutASoundLadderKeepsItsSavedLevelAndLeavesItsRowEmpty) {
    auto ladders = std::make_shared<PerksSO>();
    // A one-entry ladder has only level 0, so there is nothing to buy. The ascension kind is left
    // out altogether, and gains has three entries, which make two buttons.
    ladders->perksInfos = {PerkLadder(0, PerkType::TapBoost, 1), PerkLadder(1, PerkType::GainsBonus, 3)};
    EXPECT_EQ(ladders->Problems().size(), 1u);
    perks->perksSO = ladders;
    Record().tapBoostLevel = 4;
    LogCapture log;
    Begin();
    EXPECT_EQ(log.Count("no ladder for TapBoost"), 1);
    EXPECT_EQ(log.Count("no ladder for AscensionBonus"), 1);
    // With no ladder there is no top to compare with, so the level is left alone and not cut to 0.
    EXPECT_EQ(Record().tapBoostLevel, 4) << "a broken asset must not cost the player a saved level";
    EXPECT_TRUE(Row(PerkType::TapBoost).empty());
    EXPECT_EQ(Row(PerkType::GainsBonus).size(), 2u);
    Open();  // selects the empty first row
    // No button exists to be selected in this row, so the purchase must do nothing and leave the
    // saved level as it is.
    perks->BuyPerk();
    EXPECT_EQ(Record().tapBoostLevel, 4);
}

TEST_F(PerksTest, TheAscendControlWorksFromOneWholePointOnAndItsPopupShowsBothRuns) {
    Begin();
    PrestigeSystem& prestige = *PrestigeSystem::Instance();
    Button& ascend = At<Button>("Ascend");
    struct Case {
        float toGet;
        bool usable;
        const char* text;
    };
    for (const Case& c :
         {Case{0.0f, false, "+ 0"}, Case{1.0f, true, "+ 1"}, Case{1234.0f, true, "+ 1.23K"}}) {
        prestige.prestigePointToGet = c.toGet;
        // The pending points are set directly on the prestige system, so the screen has to be
        // refreshed by hand for each case.
        perks->UpdateUI();
        EXPECT_EQ(ascend.interactable, c.usable) << c.toGet;
        EXPECT_EQ(At<TextLabel>("Ascend/ToGet").text, c.text);
    }
    // 7.9 would become 8 if rounded to the nearest number; the label must not show a point the
    // player does not yet have in full.
    Record().prestigePoints = 7.9;
    perks->UpdateUI();
    EXPECT_EQ(At<TextLabel>("Points").text, "7") << "points show rounded down";

    // The two runs get different amounts, 3 and 4, so swapped labels would be noticed. The space
    // before +3 and the one after +4 are part of the expected text.
    Record().prestigePointsInPreviousRun = 3.0;
    prestige.prestigePointToGet = 4.0f;
    Open();
    ascend.Click();
    app.Play(0.3);
    EXPECT_TRUE(app.At<Popup>(*screen, "Window/NextRun").IsOpen());
    EXPECT_EQ(app.At<TextLabel>(*screen, "Window/NextRun/Panel/Later").text, " +3");
    EXPECT_EQ(app.At<TextLabel>(*screen, "Window/NextRun/Panel/Current").text, "+4 ");
}

}  // namespace
}  // namespace nw
