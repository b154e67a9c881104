/*
 * Checks how a facility manages its work spots: unlocking, loading a saved count, reserving,
 * breaking down, and showing the ghost of the next spot for sale. Objects are built dormant, so a
 * test can fill in their references and settings before any of their start-up code runs; Awaken
 * then wakes them together, and frames or direct calls drive the facility. MakeFacility must
 * therefore come before Awaken, and settings that start-up reads belong between the two. The
 * manager scene supplies the shared money and global upgrades that the ghost's colour depends on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Animator.h"
#include "platform/LogCapture.h"
#include "platform/ParticleSystem.h"
#include "platform/Renderer.h"
#include "production/Facility.h"
#include "production/FinalResourceForm.h"
#include "production/GhostSpot.h"
#include "production/WorkSpot.h"
#include "progression/AddNewSpotButton.h"
#include "progression/base/GlobalUpgrade.h"
#include "support/ManagerScene.h"
#include "ui/CanvasManager.h"

namespace nw {
namespace {

/// Opens the scene-set fields the designers fill in.
struct SceneFacility : Facility {
    using Facility::addNewSpotButton;
    using Facility::model1;
    using Facility::model2;
};

// The ghost's two colours, compared exactly: green while the next spot can be paid for, bluish
// grey while it cannot or nothing is left to buy.
constexpr Color kGreen{0.0f, 1.0f, 0.0f, 0.5f};
constexpr Color kBluishGrey{0.5f, 0.5f, 0.7f, 0.5f};

class FacilityTest : public ::testing::Test {
protected:
    // Creates an object whose start-up waits for Awaken, and records it in built so that Awaken
    // reaches it. The active flag is set at once, because the facility takes the spots active at
    // start-up as the unlocked ones. Without a parent the object becomes a root.
    GameObject& Dormant(const std::string& name, GameObject* parent = nullptr, bool active = true) {
        GameObject& object = app.engine->CreateDormant(app.engine->ActiveScene(), name,
                                                       parent ? &parent->GetTransform() : nullptr);
        object.SetActive(active);
        built.push_back(&object);
        return object;
    }

    /// `count` spots of which the first `active` are active; every spot has a ghost of one renderer.
    SceneFacility& MakeFacility(int count, int active) {
        GameObject& object = Dormant("Facility");
        SceneFacility& facility = object.AddComponent<SceneFacility>();
        for (int i = 0; i < count; ++i) {
            // The spots below `active` start out active: with (6, 3), spots 0 to 2 are on and 3 to
            // 5 are off.
            GameObject& spotObject = Dormant("Spot" + std::to_string(i), &object, i < active);
            WorkSpot& spot = spotObject.AddComponent<WorkSpot>();
            spot.upgradesSO = std::make_shared<UpgradesSO>();
            // Twenty-one entries, more than the highest level a test loads, which is 11.
            spot.upgradesSO->upgradesInfo.price.assign(21, 10);
            spot.buyFx = Ref<ParticleSystem>(&spotObject.AddComponent<ParticleSystem>());
            // The ghost is a child of the facility, not of its spot: a locked spot is inactive and
            // would keep its children from showing. It starts hidden, so a visible ghost was
            // switched on by the facility.
            GameObject& ghost = Dormant("Ghost" + std::to_string(i), &object, false);
            MeshRenderer& renderer = ghost.AddComponent<MeshRenderer>();
            renderer.SetSharedMaterial(std::make_shared<Material>());
            ghost.AddComponent<GhostSpot>().objects = {Ref<MeshRenderer>(&renderer)};
            spot.objectToGhost = Ref<GameObject>(&ghost);
            facility.workSpots.emplace_back(&spot);
        }
        return facility;
    }

    // Clears the list afterwards, so a later call wakes only what was built since; the load test
    // relies on this when it adds one facility per case.
    void Awaken() {
        app.engine->Awaken(built);
        built.clear();
    }

    // Uses at(), so a wrong index throws instead of reading past the spots.
    static WorkSpot& Spot(const Facility& facility, int i) { return *facility.workSpots.at(i).Get(); }
    static bool GhostShown(const Facility& facility, int i) {
        return Spot(facility, i).objectToGhost->ActiveSelf();
    }
    // Reads the first renderer in the facility's mesh list, which holds those of the ghost on
    // show. It throws if the list is empty, so call it only once a ghost has been picked.
    static Color GhostColor(const Facility& facility) {
        return facility.mesh.at(0)->GetMaterial().GetColor("_BaseColor");
    }

    /// The global WorkerAmount value, which is the price of every spot.
    void SetSpotPrice(float value) {
        // The price travels through several links: the game's global upgrade lists an Upgradable,
        // whose data holds a WorkerAmount upgrade with this one value. If a link is missing, the
        // value does not reach the facility.
        GameObject& object = app.engine->CreateGameObject("Global");
        GlobalUpgrade& global = object.AddComponent<GlobalUpgrade>();
        Upgradable& spots = object.AddComponent<Upgradable>();
        spots.upgradesSO = std::make_shared<UpgradesSO>();
        spots.upgradesSO->upgradesInfo.price = {1};
        Upgrade upgrade;
        upgrade.type = UpgradeType::WorkerAmount;
        upgrade.values = {value};
        spots.upgradesSO->upgradesInfo.upgrades = {upgrade};
        global.globalUpgradesArray = {Ref<Upgradable>(&spots)};
        scene.game->globalUpgrade = Ref<GlobalUpgrade>(&global);
    }

    test::TestEngine app;
    test::ManagerScene scene{*app.engine};
    // Only borrowed pointers: objects created but not yet awakened.
    std::vector<GameObject*> built;
};

TEST_F(FacilityTest, WithoutASaveTheActiveSpotsAreUnlockedAndTheNextIsGhosted) {
    SceneFacility& facility = MakeFacility(6, 3);
    AddNewSpotButton& button = Dormant("Button").AddComponent<AddNewSpotButton>();
    facility.addNewSpotButton = Ref<AddNewSpotButton>(&button);
    Awaken();
    app.engine->Frame(0.02f);

    EXPECT_EQ(facility.Worker_Amount(), 3);
    EXPECT_FALSE(facility.Is_Fully_Unlocked());
    // Spots 0 to 2 are open, so index 3 is the first locked one and the next for sale. Its ghost
    // has a single renderer, hence one entry in mesh.
    EXPECT_EQ(facility.ghostSpot, &Spot(facility, 3));
    ASSERT_EQ(facility.mesh.size(), 1u);
    EXPECT_EQ(facility.mesh[0], Spot(facility, 3).objectToGhost->GetComponent<MeshRenderer>());
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Spot(facility, i).index, i);
        EXPECT_EQ(Spot(facility, i).parentFacility, &facility);
        EXPECT_EQ(Spot(facility, i).is_Unlocked, i < 3) << i;
        EXPECT_EQ(GhostShown(facility, i), i == 3) << i;
    }
    // The spot button floats over the first locked spot and stays up.
    EXPECT_TRUE(button.GetGameObject().ActiveSelf());
    EXPECT_EQ(button.WorkerIndex(), 3);
    EXPECT_EQ(button.GetTransform().Position(), Spot(facility, 3).GetTransform().Position() + button.offset);
}

TEST_F(FacilityTest, LoadedCountsUnlockThatManySpotsAndBadCountsAreClamped) {
    struct Case {
        int saved;
        int unlocked;
        int ghost;  // -1: none shown
        bool logged;
    };
    // Six spots bound the count: a saved 9 becomes 6 with no ghost left, and -1 becomes 0 with the
    // ghost on spot 0. Both are logged, while 6 and 2 pass silently.
    for (const Case& c :
         {Case{6, 6, -1, false}, Case{2, 2, 2, false}, Case{9, 6, -1, true}, Case{-1, 0, 0, true}}) {
        SceneFacility& facility = MakeFacility(6, 0);
        Awaken();
        // A new capture for each case, opened after start-up, so a message from one case cannot
        // satisfy the next.
        LogCapture log;
        // The load comes before the first frame, while the spots are still inactive; the facility
        // must not add the spots it switches on here to the count a second time.
        facility.InitializeWorkSpots(c.saved);
        app.engine->Frame(0.02f);  // first activation after the load counts nothing again

        EXPECT_EQ(facility.Worker_Amount(), c.unlocked) << c.saved;
        EXPECT_EQ(facility.Is_Fully_Unlocked(), c.unlocked == 6) << c.saved;
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(Spot(facility, i).GetGameObject().ActiveSelf(), i < c.unlocked)
                << c.saved << " spot " << i;
            EXPECT_EQ(GhostShown(facility, i), i == c.ghost) << c.saved << " spot " << i;
        }
        EXPECT_EQ(log.Contains("the save unlocks"), c.logged) << c.saved;
    }
}

TEST_F(FacilityTest, UnlockingOpensTheNextSpotOnlyWhileOneIsLocked) {
    SceneFacility& facility = MakeFacility(3, 1);
    CanvasManager& canvas = Dormant("Canvas").AddComponent<CanvasManager>();
    Awaken();
    app.engine->Frame(0.02f);

    facility.AddNewWorker(1);
    WorkSpot& second = Spot(facility, 1);
    EXPECT_TRUE(second.GetGameObject().ActiveSelf());
    EXPECT_TRUE(second.is_Unlocked);
    EXPECT_EQ(second.buyFx->Plays(), 1);
    EXPECT_EQ(facility.Worker_Amount(), 2);
    EXPECT_FALSE(GhostShown(facility, 1));
    EXPECT_TRUE(GhostShown(facility, 2));
    EXPECT_EQ(canvas.workerTextRefreshes, 1);
    EXPECT_EQ(app.engine->GetHaptics().impactPulses, 1);

    facility.AddNewWorker(5);  // more than are locked: only the last one opens
    EXPECT_EQ(facility.Worker_Amount(), 3);
    EXPECT_TRUE(facility.Is_Fully_Unlocked());
    // With all three spots open the call changes nothing and gives no haptic pulse, so the total
    // stays at 2 after three calls.
    facility.AddNewWorker(1);
    EXPECT_EQ(facility.Worker_Amount(), 3);
    EXPECT_EQ(app.engine->GetHaptics().impactPulses, 2);
}

TEST_F(FacilityTest, ChooseSpotReservesTheFirstReadySpotInOrder) {
    SceneFacility& facility = MakeFacility(3, 3);
    Awaken();
    // Reserving the middle spot first shows that the search skips it: the calls return spot 0,
    // then spot 2, then null. Each successful call reserves what it returns, so a caller must not
    // use it merely to look.
    Spot(facility, 1).Choose();  // already reserved

    EXPECT_TRUE(facility.HasSpotReady(0.0f));
    EXPECT_EQ(facility.ChooseSpot(), &Spot(facility, 0));
    EXPECT_FALSE(Spot(facility, 0).Is_Available());
    EXPECT_EQ(facility.ChooseSpot(), &Spot(facility, 2));
    EXPECT_EQ(facility.ChooseSpot(), nullptr);
    EXPECT_FALSE(facility.HasSpotReady(0.0f));
}

TEST_F(FacilityTest, GhostIsGreenWithExactlyThePriceAndBluishGreyOtherwise) {
    // With 100 coins the ghost is green only if the fraction is dropped, as 100 is less than
    // 100.9; 99 coins fall short either way.
    SetSpotPrice(100.9f);  // truncated to 100
    SceneFacility& facility = MakeFacility(2, 1);
    Awaken();
    for (auto [coins, colour] : {std::pair{100.0, kGreen}, {99.0, kBluishGrey}, {1e6, kGreen}}) {
        scene.money->silverCoin.value = coins;
        // The colour follows the coins during a frame, so one must run after each change.
        app.engine->Frame(0.02f);
        EXPECT_EQ(GhostColor(facility), colour) << coins;
    }
    facility.AddNewWorker(1);
    // The coins still stand at 1e6 here, so the grey comes from the lack of a locked spot, not
    // from the price.
    app.engine->Frame(0.02f);
    EXPECT_EQ(GhostColor(facility), kBluishGrey);  // nothing left to buy
}

TEST_F(FacilityTest, NoSpotBreaksWhileTheMostAllowedAreBroken) {
    SceneFacility& facility = MakeFacility(3, 3);
    facility.brokenSpotMaxAmount = 1;
    facility.timeToBreakMachine = 1.0f;
    Awaken();
    WorkSpot& first = Spot(facility, 0);
    // One call to Break need not succeed, so it is repeated up to a limit; the assertion after it
    // stops the test if the limit was reached.
    for (int i = 0; i < 1000 && !first.Is_Broken(); ++i) first.Break();
    ASSERT_TRUE(first.Is_Broken());

    const auto broken = [&] {
        int n = 0;
        for (int i = 0; i < 3; ++i) n += Spot(facility, i).Is_Broken() ? 1 : 0;
        return n;
    };
    // Two minutes at one attempt a second give about 120 chances to break a second spot, which the
    // maximum of 1 must refuse.
    app.engine->RunFor(120.0, 0.1f);
    EXPECT_EQ(broken(), 1);
    EXPECT_TRUE(first.Is_Broken());

    first.OnTap();  // fixed: the attempts every second may break one spot again
    EXPECT_FALSE(first.Is_Broken());
    app.engine->RunFor(300.0, 0.1f);
    // Fixing the spot frees the one allowed place: some spot breaks again within five minutes, and
    // the limit still holds.
    EXPECT_EQ(broken(), 1);
}

TEST_F(FacilityTest, BreakdownsSkipAFacilityWithNoSpotUnlocked) {
    SceneFacility& facility = MakeFacility(2, 0);
    facility.brokenSpotMaxAmount = 2;
    // Shorter than the 0.1 s step used below, so a breakdown falls due again and again while there
    // is no unlocked spot to choose.
    facility.timeToBreakMachine = 0.02f;
    Awaken();
    app.engine->RunFor(60.0, 0.1f);
    EXPECT_EQ(facility.Worker_Amount(), 0);
    EXPECT_FALSE(Spot(facility, 0).Is_Broken());
}

TEST_F(FacilityTest, DecorationShowsOnlyAtFirstSpotLevelsFiveAndTen) {
    SceneFacility& facility = MakeFacility(1, 1);
    GameObject& first = Dormant("Model1", nullptr, false);
    GameObject& second = Dormant("Model2", nullptr, false);
    facility.model1 = Ref<GameObject>(&first);
    facility.model2 = Ref<GameObject>(&second);
    Awaken();
    struct Case {
        int level;
        bool model1;
        bool model2;
    };
    // The order matters: 6 follows 10 and 11 follows 6, so the models must be switched off again
    // once the level has moved past, not just left unshown.
    for (const Case& c : {Case{4, false, false}, Case{5, true, false}, Case{10, true, true},
                          Case{6, false, false}, Case{11, false, false}}) {
        Spot(facility, 0).Load(c.level);
        facility.ActiveModel(false);
        EXPECT_EQ(first.ActiveSelf(), c.model1) << c.level;
        EXPECT_EQ(second.ActiveSelf(), c.model2) << c.level;
    }
}

TEST_F(FacilityTest, EndAllWorkEndsTheCycleOfEveryHeldFinalForm) {
    SceneFacility& facility = MakeFacility(3, 3);
    GameObject& formObject = Dormant("Sarcophagus");
    Animator& animator = formObject.AddComponent<Animator>();
    FinalResourceForm& form = formObject.AddComponent<FinalResourceForm>();
    form.anim = Ref<Animator>(&animator);
    Awaken();
    auto withForm = std::make_shared<Resource>();
    withForm->sarcophagus = Ref<FinalResourceForm>(&form);
    // The spots cover three situations: a resource without a final form, no resource at all, and
    // one with a form. EndAllWork has to get past the first two to reach the third.
    Spot(facility, 0).Receive(std::make_shared<Resource>());
    Spot(facility, 2).Receive(withForm);

    facility.EndAllWork();
    EXPECT_TRUE(form.hasTriggered());
    EXPECT_TRUE(animator.IsTriggerSet("Click"));
}

}  // namespace
}  // namespace nw
