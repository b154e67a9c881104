/*
 * Checks that a final delivery pays out immediately and leaves the spot ready for the next one.
 * The fixture places one final spot in the area of index 1 and starts with no money, so the
 * balance equals what the deliveries paid.
 */
#include <gtest/gtest.h>

#include "production/FinalFacility.h"
#include "production/FinalSpot.h"
#include "services/AnalyticsManager.h"
#include "support/ManagerScene.h"

namespace nw {
namespace {

using FT = Facility::FacilityType;

class FinalDeliveryTest : public ::testing::Test {
protected:
    FinalDeliveryTest() {
        auto gains = std::make_shared<GainsSO>();
        gains->areas.resize(3);
        // All three areas pay the same 25 for this step.
        for (auto& area : gains->areas) area.steps = {{FT::FinalDelivery, 25.0f}};
        scene.game->gainsSO = gains;
        scene.money->silverCoin.value = 0.0;
        Area& area = *scene.areas[1]->area;
        GameObject& site = app.engine->CreateGameObject("Site", &area.GetTransform());
        facility = &site.AddComponent<FinalFacility>();
        facility->facilityType = FT::FinalDelivery;
        spot = &app.engine->CreateGameObject("Altar", &site.GetTransform()).AddComponent<FinalSpot>();
        facility->workSpots = {Ref<WorkSpot>(spot)};
        area.facilities = {Ref<Facility>(facility)};
        facility->parentArea = Ref<Area>(&area);
        // Lets the facility and its spot run a frame before the first delivery.
        app.engine->Frame(0.02f);
    }

    test::TestEngine app;
    test::ManagerScene scene{*app.engine};
    FinalFacility* facility = nullptr;
    FinalSpot* spot = nullptr;
};

TEST_F(FinalDeliveryTest, PaysAtOnceWithTheCarriedBonusAndStaysReady) {
    AnalyticsManager& analytics = app.engine->CreateGameObject("Analytics").AddComponent<AnalyticsManager>();
    auto resource = std::make_shared<Resource>();
    resource->finalBonusAdder = 5.0f;
    // No frame runs after this call, so the payment has to happen inside Receive: 0 + 25 + 5 = 30.
    spot->Receive(resource);
    EXPECT_EQ(scene.money->silverCoin.value, 30.0);  // 25 + the bonus
    EXPECT_TRUE(spot->Is_Available());
    EXPECT_FALSE(spot->Work_Finished());
    EXPECT_TRUE(spot->IsReady());

    // Even without a resource the base amount is paid, with no bonus: 30 + 25 = 55.
    spot->Receive(nullptr);
    EXPECT_EQ(scene.money->silverCoin.value, 55.0);
    // The area of index 1 reports its first final delivery once per installation.
    int milestones = 0;
    for (const AnalyticsEvent& e : analytics.SentEvents())
        milestones += e.name == "Milestone Pyramid 2 First Ascend";
    // Two deliveries, yet one event; the stored flag records that it was sent.
    EXPECT_EQ(milestones, 1);
    EXPECT_EQ(app.store->CommittedString("P2_FirstAscend"), "true");
}

}  // namespace
}  // namespace nw
