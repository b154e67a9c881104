/*
 * Checks how areas are built, unlocked, staffed and boosted by taps, in a small world with a
 * builder, a pyramid, buy buttons and recorded analytics. An area with a builder goes from
 * StartBuilding through deliveries to CanBeUnlocked, and FullUnlock then opens it along with its
 * group. Some results are there at once, while the save and the offer of the next area appear only
 * after another frame. Tests that need a clean start for each case make their own engine and
 * world, and the others share the fixture's. Objects added through the world's Object helper are
 * woken with Awaken before they are exercised.
 */
#include <gtest/gtest.h>

#include <fmt/core.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "areas/fixtures/AreaWorld.h"
#include "platform/Button.h"
#include "platform/JsonRecord.h"
#include "platform/LogCapture.h"
#include "progression/UpgradesManager.h"
#include "support/ManagerScene.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialStep.h"

namespace nw {
namespace {

using test::AreaWorld;
using test::TestEngine;

// Holds an engine and, once a test asks for it, a world on top of it.
class AreaManagerTest : public ::testing::Test {
protected:
    // The world is made on request and not in SetUp, so tests that build their own do without it.
    // A second call would replace the world and leave earlier references dangling.
    AreaWorld& Open() {
        world = std::make_unique<AreaWorld>(*app.engine);
        return *world;
    }
    // One flag per pyramid layer, bottom layer first. Needs a world from Open.
    std::vector<bool> LayersShown() const {
        std::vector<bool> shown;
        for (const GameObject* layer : world->layers) shown.push_back(layer->ActiveSelf());
        return shown;
    }
    // Counts by name alone, whatever the second name or status. The comparison adds 1 or 0.
    int EventsNamed(const std::string& name) const {
        int count = 0;
        for (const AnalyticsEvent& e : world->analytics->SentEvents()) count += e.name == name;
        return count;
    }

    // Declared before the world, which is built on its engine, so the engine is destroyed last.
    TestEngine app;
    std::unique_ptr<AreaWorld> world;
};

// The first area is refused because it is already open, the second is allowed because the first is
// open, and the third is refused because the second is still locked.
TEST_F(AreaManagerTest, BuildingNeedsTheAreaBeforeUnlockedAndUnlockingNeedsTheBlocksOfABuilderArea) {
    AreaWorld& w = Open();
    AreaManager& first = w.Manager(0);
    AreaManager& second = w.Manager(1);
    AreaManager& third = w.Manager(2);
    EXPECT_TRUE(first.isUnlocked);
    EXPECT_FALSE(first.CanStartBuilding());
    EXPECT_TRUE(second.CanStartBuilding());
    EXPECT_FALSE(third.CanStartBuilding());
    // Locks the first area by its flag alone, which leaves it without a predecessor and yet
    // allowed to build.
    first.isUnlocked = false;
    EXPECT_TRUE(first.CanStartBuilding()) << "the first area has no area before it";

    // Without a builder area, any count of blocks will do; with one, exactly the needed count.
    struct Case {
        AreaManager* area;
        int delivered;
        bool canUnlock;
    };
    // The third area has no builder, so even -5 blocks pass. The second has one, so a single block
    // short is refused and the full count is accepted.
    for (const Case& c : {Case{&third, 0, true}, Case{&third, -5, true}, Case{&second, 0, false},
                          Case{&second, AreaWorld::kBlocksNeeded - 1, false},
                          Case{&second, AreaWorld::kBlocksNeeded, true}}) {
        c.area->blocksDelivered = c.delivered;
        EXPECT_EQ(c.area->CanBeUnlocked(), c.canUnlock) << c.area->Index() << " with " << c.delivered;
    }
}

// Follows one pyramid through five deliveries of 12 blocks to the 60 needed, then checks what a
// further delivery does to the target and to an area without a builder.
TEST_F(AreaManagerTest, DeliveriesGrowThePyramidAndTheLastNeededOneShowsThePriceAndRestsTheBuilder) {
    AreaWorld& w = Open();
    AreaManager& target = w.Manager(1);
    EXPECT_FALSE(w.pyramid->GetGameObject().ActiveSelf()) << "a locked area hides its pyramid at load";
    // Starting switches several things together: the builder is unlocked and becomes the current
    // one, its visual replaces the scenery, the quarry opens, and the pyramid appears with none of
    // its layers.
    target.StartBuilding();
    EXPECT_TRUE(target.isBuilding);
    EXPECT_TRUE(w.builder->isUnlocked);
    EXPECT_EQ(AreaBuilder::CurrentBuilder.Get().Get(), w.builder);
    EXPECT_TRUE(w.builderVisual->ActiveSelf());
    EXPECT_FALSE(w.scenery->ActiveSelf());
    EXPECT_TRUE(w.quarry.socket->ActiveSelf());
    EXPECT_TRUE(w.pyramid->GetGameObject().ActiveSelf());
    EXPECT_EQ(LayersShown(), (std::vector<bool>{false, false, false, false}));

    // 12 of 60 is a fifth: the bottom layer (an integer division would show none).
    w.builder->BuilderDelivered();
    EXPECT_EQ(target.blocksDelivered, 12);
    EXPECT_EQ(LayersShown(), (std::vector<bool>{true, false, false, false}));
    // Three more deliveries make 48 of 60, so the price stays hidden and the builder stays active.
    for (int i = 0; i < 3; ++i) w.builder->BuilderDelivered();
    EXPECT_FALSE(w.coin->IsEnabled());
    EXPECT_TRUE(w.builder->GetGameObject().ActiveSelf());

    // Set by hand to a value other than zero, so that the reset by the last delivery can be seen.
    w.builderAnim->SetInteger("Rock", 1);
    // The fifth delivery reaches 60 and has several effects in the same call: the price is shown,
    // the builder's area is switched off and the last layers appear. The area itself stays locked
    // until it is paid for.
    w.builder->BuilderDelivered();
    EXPECT_EQ(target.blocksDelivered, AreaWorld::kBlocksNeeded);
    EXPECT_TRUE(target.CanBeUnlocked());
    EXPECT_TRUE(w.coin->IsEnabled()) << "the price shows once the blocks are in";
    EXPECT_EQ(w.builderAnim->GetInteger("Rock"), 0);
    EXPECT_FALSE(w.quarry.area->GetGameObject().ActiveSelf()) << "the builder rests";
    EXPECT_EQ(LayersShown(), (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(AreaBuilder::CurrentBuilder.Get().Get(), w.builder) << "resting keeps the current builder";
    EXPECT_FALSE(target.isUnlocked) << "the price is still to be paid";

    // Blocks beyond the need are still counted, 60 + 12 = 72, so the counter is not capped at the
    // need.
    target.DeliverBlocks();
    EXPECT_EQ(target.blocksDelivered, AreaWorld::kBlocksNeeded + AreaWorld::kBlocksPerDeliver);
    w.Manager(2).DeliverBlocks();
    EXPECT_EQ(w.Manager(2).blocksDelivered, 0) << "an area without a builder takes no deliveries";
}

// Both 0 and -7 have to end as a need of 0, with a pyramid that is complete before any delivery,
// and only -7 leaves a message in the log.
TEST_F(AreaManagerTest, NothingLeftToDeliverIsACompletePyramidAndANegativeNeedIsReportedAsNothing) {
    for (const int needed : {0, -7}) {
        TestEngine engine;
        // Started before the world is built, so that it catches what is logged while the areas
        // load.
        LogCapture log;
        AreaWorld w(*engine.engine, [needed](AreaWorld& world) { world.Manager(1).blocksNeeded = needed; });
        AreaManager& target = w.Manager(1);
        EXPECT_EQ(target.blocksNeeded, 0);
        EXPECT_EQ(log.Contains("Area 'Area1': blocksNeeded -7 is negative"), needed < 0) << needed;
        EXPECT_TRUE(target.CanBeUnlocked());
        // With nothing needed there is no fraction to work out, so all the layers have to show as
        // soon as building starts.
        target.StartBuilding();
        for (const GameObject* layer : w.layers) EXPECT_TRUE(layer->ActiveSelf()) << needed;
    }
}

// Taps five times with no frame in between, then watches the boost fall back to 1, once without
// the perk and once with a perk of 50.
TEST_F(AreaManagerTest, TapsRaiseTheBoostByAStepUpToItsMaximumAndItFallsBackAStepEveryThreeQuarters) {
    struct Case {
        float perk;
        std::vector<float> raised;   // after each of five quick taps
        std::vector<float> decayed;  // after each decay step
    };
    // Without the perk a step is 0.2 and the cap 1.5: the third tap would give 1.6 and is cut, and
    // the last decay would give 0.9 and stops at 1. A perk of 50 makes both half as large again, a
    // step of 0.3 and a cap of 2.25, so the fifth tap is cut from 2.5.
    for (const Case& c : {Case{0.0f, {1.2f, 1.4f, 1.5f, 1.5f, 1.5f}, {1.3f, 1.1f, 1.0f}},
                          Case{50.0f, {1.3f, 1.6f, 1.9f, 2.2f, 2.25f}, {1.95f, 1.65f, 1.35f, 1.05f, 1.0f}}}) {
        TestEngine engine;
        AreaWorld w(*engine.engine);
        w.perks->tapBoost = c.perk;
        AreaManager& area = w.Manager(0);
        ParticleSystem& fx = area.GetGameObject().AddComponent<ParticleSystem>();
        area.tapBoostFx = Ref<ParticleSystem>(&fx);
        // Five taps reach the cap in both cases, so the last raised value is also the expected
        // maximum.
        EXPECT_FLOAT_EQ(area.maxTapBoost(), c.raised.back()) << c.perk;
        w.Frame();
        // No frame runs between these taps, so no decay can mix with the rises.
        for (std::size_t i = 0; i < c.raised.size(); ++i) {
            area.Tapping();
            EXPECT_NEAR(area.tapBoost(), c.raised[i], 1e-5) << "perk " << c.perk << " tap " << i;
        }
        // Taps that arrive at the cap are counted as well, although they no longer raise the
        // boost.
        EXPECT_EQ(area.tapCount, 5);
        EXPECT_TRUE(fx.IsPlaying());

        const double lastTap = w.engine.Time().time;
        std::vector<float> seen;
        std::vector<double> when;
        // Ten seconds is well past the longest decay, five steps in just under four seconds, so a
        // step too many would be caught too.
        while (w.engine.Time().time < lastTap + 10.0) {
            const float before = area.tapBoost();
            w.Frame();
            // Compares exactly on purpose: the value is the same from frame to frame until a step
            // changes it, so each entry is one step.
            if (area.tapBoost() != before) {
                seen.push_back(area.tapBoost());
                // A step is noticed only after the frame that made it, so the times recorded here
                // lie slightly above multiples of 0.75.
                when.push_back(w.engine.Time().time - lastTap);
            }
        }
        ASSERT_EQ(seen.size(), c.decayed.size()) << c.perk;
        for (std::size_t i = 0; i < seen.size(); ++i) {
            EXPECT_NEAR(seen[i], c.decayed[i], 1e-5) << "perk " << c.perk << " step " << i;
            // The first step after 0.75 s of game time, then every 0.75 s after the one before.
            EXPECT_NEAR(when[i], 0.76 * static_cast<double>(i + 1), 0.03)
                << "perk " << c.perk << " step " << i;
        }
        // Each decay step takes one tap off the count: three steps leave 2 of 5, and five steps
        // leave 0.
        EXPECT_EQ(area.tapCount, 5 - static_cast<int>(c.decayed.size()));
        EXPECT_FALSE(fx.IsPlaying()) << "the effect stops with the boost";
    }
}

// Shows that a tap does one thing at a time: it boosts an area that already has the focus, or
// gives the focus to one that lacks it.
TEST_F(AreaManagerTest, ATapBoostsAFocusedAreaOutsideTheTutorialAndFocusesAnotherOnlyWhenAllowed) {
    struct Case {
        const char* name;
        bool locked;
        bool focused;
        bool tutorial;
        bool canFocus;
        bool boosted;
        bool focusedAfter;
    };
    // A boost needs an area that is focused, unlocked and outside the tutorial. Taking the focus
    // needs an unlocked area and canFocus, and the tap that takes it adds no boost. A locked area
    // keeps a focus it already has but cannot gain one.
    for (const Case& c : {Case{"focused", false, true, false, true, true, true},
                          Case{"locked", true, true, false, true, false, true},
                          Case{"in the tutorial", false, true, true, true, false, true},
                          Case{"unfocused", false, false, false, true, false, true},
                          Case{"unfocused, focus not allowed", false, false, false, false, false, false},
                          Case{"unfocused and locked", true, false, false, true, false, false}}) {
        // A new engine for each case, so that neither the managers nor the boost of one case reach
        // the next.
        TestEngine engine;
        AreaWorld w(*engine.engine);
        AreaManager& area = w.Manager(1);
        area.isUnlocked = !c.locked;
        area.isFocus = c.focused;
        UpgradesManager& upgrades = w.engine.CreateGameObject("Upgrades").AddComponent<UpgradesManager>();
        upgrades.canFocus = c.canFocus;
        if (c.tutorial) {
            GameObject& tutorialObject = w.engine.CreateGameObject("Tutorial");
            TutorialManager& tutorial = tutorialObject.AddComponent<TutorialManager>();
            // A tutorial manager that holds a step is what makes the tap count as made during the
            // tutorial.
            tutorial.steps.emplace_back(&tutorialObject.AddComponent<TutorialStep>());
        }
        area.OnTap();
        EXPECT_EQ(area.tapBoost() > 1.0f, c.boosted) << c.name;
        EXPECT_EQ(area.isFocus, c.focusedAfter) << c.name;
    }
}

// Loads worker counts into an area with two facilities, first from an empty list and then from one
// with three entries.
TEST_F(AreaManagerTest, LoadingAnEmptyWorkerListKeepsTheScenesCountsAndALongerListIsCutToTheFacilities) {
    AreaWorld& w = Open();
    const AreaWorld::Site& site = w.sites[0];
    AreaData data;
    // An empty list means that nothing was saved, so both facilities keep the one worker the scene
    // gave them.
    site.area->LoadFacilities(data);
    EXPECT_EQ(w.Workers(site), (std::vector<int>{1, 1}));
    // The zero is a real count and empties the second facility. The third entry has no facility to
    // go to and is dropped.
    data.workersPerFacility = {3, 0, 2};
    site.area->LoadFacilities(data);
    EXPECT_EQ(w.Workers(site), (std::vector<int>{3, 0}));
}

TEST_F(AreaManagerTest, AFinishedUpgradePlaysItsEffectAndTheAutoAscendBringsThePriest) {
    AreaWorld& w = Open();
    // Adds an effect object and hooks it into the given slot of area i. The pointer to member lets
    // one helper serve the speed, gains and offline slots.
    const auto effectOf = [&w](int i, Ref<ParticleSystem> Area::*slot) {
        Area& area = *w.sites[static_cast<std::size_t>(i)].area;
        ParticleSystem& fx = w.Object("FX").AddComponent<ParticleSystem>();
        area.*slot = Ref<ParticleSystem>(&fx);
        return &fx;
    };
    ParticleSystem* speed = effectOf(0, &Area::speedFX);
    ParticleSystem* gains = effectOf(0, &Area::gainsFX);
    std::vector<ParticleSystem*> offline;
    for (int i = 0; i < AreaWorld::kAreas; ++i) offline.push_back(effectOf(i, &Area::offlineFX));
    GameObject& priest = w.Object("Priest");
    // Switched off first, so that the later check can see the upgrade bring the priest in.
    priest.SetActive(false);
    w.sites[0].area->priest = Ref<GameObject>(&priest);
    // Wakes the objects only after their slots have been filled.
    w.engine.Awaken(w.built);

    AreaManager& area = w.Manager(0);
    // These two kinds have names close to proccessSpeed and gainsMultiply but must start neither
    // effect.
    area.OnFinishedUpgrade(UpgradeType::Speed);
    area.OnFinishedUpgrade(UpgradeType::Gains);
    EXPECT_FALSE(speed->IsPlaying() || gains->IsPlaying() || priest.ActiveSelf()) << "other kinds do nothing";
    area.OnFinishedUpgrade(UpgradeType::proccessSpeed);
    EXPECT_TRUE(speed->IsPlaying());
    EXPECT_FALSE(gains->IsPlaying());
    area.OnFinishedUpgrade(UpgradeType::gainsMultiply);
    EXPECT_TRUE(gains->IsPlaying());
    // Finished on the first area, yet the effect has to play on every area, unlike the speed and
    // gains effects.
    area.OnFinishedUpgrade(UpgradeType::offlineTime);
    for (const ParticleSystem* fx : offline)
        EXPECT_TRUE(fx->IsPlaying()) << "every area shows the offline upgrade";
    area.OnFinishedUpgrade(UpgradeType::autoAscend);
    EXPECT_TRUE(priest.ActiveSelf());
}

// Checks each area once with a spot still locked, which sends nothing, and twice fully staffed,
// which sends both events twice.
TEST_F(AreaManagerTest, AFullyStaffedAreaReportsItsMilestoneEveryTimeItIsChecked) {
    AreaWorld& w = Open();
    struct Case {
        int area;
        int levelId;
    };
    // The expected level id grows by 4 per area: 2, 6, 10.
    for (const Case& c : {Case{0, 2}, Case{1, 6}, Case{2, 10}}) {
        const AreaWorld::Site& site = w.sites[static_cast<std::size_t>(c.area)];
        // The names contain the area's number, so events left from earlier rounds of the loop do
        // not disturb the counts.
        const std::string complete = fmt::format("Milestone Laundry {} Fully Unlocked", c.area + 1);
        const std::string fail = fmt::format("Milestone Laundry{}_fullUnlocked", c.area + 1);
        site.manager->CheckAreaCompletion();
        EXPECT_EQ(EventsNamed(complete), 0) << "a spot is still locked in area " << c.area;
        for (Facility* facility : site.facilities) facility->InitializeWorkSpots(AreaWorld::kSpots);
        // Called twice on purpose: the check keeps no memory of having reported, so two calls give
        // two events of each name.
        site.manager->CheckAreaCompletion();
        site.manager->CheckAreaCompletion();
        EXPECT_EQ(EventsNamed(complete), 2) << c.area;
        EXPECT_EQ(EventsNamed(fail), 2) << c.area;
        for (const AnalyticsEvent& e : w.analytics->SentEvents()) {
            if (e.name == complete) {
                EXPECT_EQ(e.secondName, std::to_string(c.levelId));
                EXPECT_EQ(e.status, ProgressionStatus::Complete);
            } else if (e.name == fail) {
                EXPECT_EQ(e.secondName, "12");
                EXPECT_EQ(e.status, ProgressionStatus::Fail);
            }
        }
    }
}

TEST_F(AreaManagerTest, UnlockingTheTargetDisablesTheBuilderAndItsSaveRecordsTheAreaUnlocked) {
    AreaWorld& w = Open();
    AreaManager& target = w.Manager(1);
    target.StartBuilding();
    // Fills the need directly, without deliveries, so the builder is still active when the unlock
    // comes.
    target.blocksDelivered = AreaWorld::kBlocksNeeded;
    w.Frame();
    // Shows that building and a frame alone store nothing, so the save found below comes from the
    // unlock.
    ASSERT_FALSE(app.store->CommittedString("Save_Data").has_value()) << "nothing asked for a save yet";

    // Opens the area and undoes what StartBuilding set up: pyramid and builder go, and the scenery
    // returns.
    target.FullUnlock();
    EXPECT_TRUE(target.isUnlocked);
    EXPECT_TRUE(w.sites[1].socket->ActiveSelf());
    EXPECT_FALSE(w.pyramid->GetGameObject().ActiveSelf());
    EXPECT_FALSE(w.builder->isUnlocked);
    EXPECT_FALSE(w.builder->GetGameObject().ActiveSelf());
    EXPECT_FALSE(w.builderVisual->ActiveSelf());
    EXPECT_TRUE(w.scenery->ActiveSelf());
    EXPECT_EQ(AreaBuilder::CurrentBuilder.Get().Get(), w.builder) << "disabling keeps the current builder";

    // The save is written during the frame after the unlock, so the store is read only once that
    // frame has run.
    w.Frame();
    const auto text = app.store->CommittedString("Save_Data");
    ASSERT_TRUE(text.has_value()) << "the disabled builder saves";
    PlayerData saved;
    ASSERT_TRUE(FromJsonText(*text, saved).ok);
    ASSERT_EQ(saved.savedAreaData.size(), 3u);
    EXPECT_TRUE(saved.savedAreaData[1].isUnlocked);
    EXPECT_EQ(saved.savedAreaData[1].workersPerFacility, (std::vector<int>{1, 1}));
    // The builder's own workers are stored apart from those of the three areas.
    EXPECT_EQ(saved.savedBuilderData.workersPerFacility, (std::vector<int>{1}));
}

// The counterpart of the test above: building never started, so the unlock still switches the
// builder's object off but asks for no save and leaves no current builder.
TEST_F(AreaManagerTest, ABuilderNeverActivatedSavesNothingWhenItsTargetOpens) {
    AreaWorld& w = Open();
    w.Manager(1).FullUnlock();
    w.Frame();
    EXPECT_FALSE(app.store->CommittedString("Save_Data").has_value());
    EXPECT_FALSE(w.builder->GetGameObject().ActiveSelf());
    EXPECT_FALSE(AreaBuilder::CurrentBuilder.Get());
}

// The two areas name each other, so an unlock that simply followed the lists would go round
// without end. Each has to open exactly once.
TEST_F(AreaManagerTest, GroupedAreasThatListEachOtherEachOpenOnceWithTheirOwnPyramidIconAndEvent) {
    AreaWorld& w = Open();
    AreaManager& second = w.Manager(1);
    AreaManager& third = w.Manager(2);
    second.groupedAreaManagers.emplace_back(&third);
    third.groupedAreaManagers.emplace_back(&second);
    GameObject& shown = w.Object("Shown", &w.button->GetGameObject());
    w.button->button = Ref<Button>(&shown.AddComponent<Button>());
    ParticleSystem& effect = w.Object("Effect").AddComponent<ParticleSystem>();
    third.unlockEffect = Ref<ParticleSystem>(&effect);
    // The button and the effect were added after the world was built, so they are woken before the
    // frame that follows.
    w.engine.Awaken(w.built);
    w.Frame();
    // Icon and pyramid are switched on by hand, so that the unlock has something visible to turn
    // off.
    shown.SetActive(true);
    w.pyramid->GetGameObject().SetActive(true);

    third.FullUnlock();
    EXPECT_TRUE(second.isUnlocked);
    EXPECT_TRUE(third.isUnlocked);
    // A single play shows that the third area was not opened a second time by way of the second
    // one's list.
    EXPECT_EQ(effect.Plays(), 1);
    EXPECT_FALSE(shown.ActiveSelf()) << "the grouped area's icon is turned off too";
    EXPECT_FALSE(w.pyramid->GetGameObject().ActiveSelf()) << "and its pyramid hidden";
    // One start of a level per area: 4 for the second, 5 for the third (the icons' milestones aside).
    std::vector<std::string> levels;
    for (const AnalyticsEvent& e : w.analytics->SentEvents()) {
        if (e.name == "Level" && e.status == ProgressionStatus::Start && e.secondName != "3")
            levels.push_back(e.secondName);
    }
    // Sorted because the order in which the group opens is not part of what is checked.
    std::sort(levels.begin(), levels.end());
    EXPECT_EQ(levels, (std::vector<std::string>{"4", "5"}));

    // A quick unlock goes round the same group once each too.
    TestEngine other;
    AreaWorld v(*other.engine);
    v.Manager(1).groupedAreaManagers.emplace_back(&v.Manager(2));
    v.Manager(2).groupedAreaManagers.emplace_back(&v.Manager(1));
    // The call is made on the third area, and the second opens through the group, its socket
    // included.
    v.Manager(2).QuickUnlock();
    EXPECT_TRUE(v.Manager(1).isUnlocked);
    EXPECT_TRUE(v.sites[1].socket->ActiveSelf());
}

// Gives the third area a buy button and checks that opening the second offers it, though not
// within the same call.
TEST_F(AreaManagerTest, AFullUnlockOffersTheNextAreaAtTheEndOfTheFrame) {
    AreaWorld& w = Open();
    GameObject& icon = w.Object("Icon", &w.Manager(2).GetGameObject());
    BuyAreaButton& next = icon.AddComponent<BuyAreaButton>();
    GameObject& shown = w.Object("Shown", &icon);
    next.button = Ref<Button>(&shown.AddComponent<Button>());
    // The button has to be known to its area before the objects are woken and the first frame
    // runs.
    w.Manager(2).button = Ref<BuyAreaButton>(&next);
    w.engine.Awaken(w.built);
    w.Frame();
    EXPECT_FALSE(shown.ActiveSelf()) << "the area before it is still locked";
    w.Manager(1).FullUnlock();
    EXPECT_FALSE(shown.ActiveSelf()) << "not before every area has finished its unlock";
    // The offer depends on the area before, and it is made in this frame once the unlock call has
    // returned.
    w.Frame();
    EXPECT_TRUE(shown.ActiveSelf());
}

}  // namespace
}  // namespace nw
