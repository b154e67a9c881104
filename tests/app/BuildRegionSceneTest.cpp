/*
 * Checks that the building site in the game scene follows the saved building progress. Each of the
 * five plots is reduced to one letter, so the whole site compares as a short string. The test
 * reads the site of a new game, then raises `lastBuiltIndex`, asks the GameManager to update the
 * visuals and reads it again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GameSession.h"
#include "areas/BuildRegion.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "platform/GameObject.h"
#include "support/QuietSession.h"
#include "support/TempDirectory.h"

namespace nw {
namespace {

/// 'b' bare, 'c' under construction, 'B' built, '?' anything else.
char LookOf(const BuildRegionArea& plot) {
    const bool bare = plot.inactiveObject->ActiveSelf();
    const bool building = plot.onConstructionObject->GetGameObject().ActiveSelf();
    const bool done = plot.finalObject->ActiveSelf();
    if (bare && !building && !done) return 'b';
    if (!bare && building && !done) return 'c';
    // '?' also covers a plot showing two looks at once or none, so a half-done switch fails the
    // string comparison.
    return !bare && !building && done ? 'B' : '?';
}

int BlocksShown(const BuildRegionArea& plot) {
    int shown = 0;
    // Each active block adds 1. Only the block's own flag is read, so blocks under a hidden parent
    // count too.
    for (const Ref<GameObject>& block : plot.onConstructionObject->blocksArray) shown += block->ActiveSelf();
    return shown;
}

TEST(BuildRegionSceneTest, TheSiteShowsItsFiveBuildingsByTheBuildingsCompleted) {
    test::TempDirectory temp;
    GameSession session(test::QuietSession(temp.Path()));
    ASSERT_TRUE(session.Start());
    session.Play(1.0);
    GameObject* site = session.GetEngine().Find("BuildRegion");
    ASSERT_NE(site, nullptr);
    BuildRegion* region = site->GetComponent<BuildRegion>();
    ASSERT_NE(region, nullptr);
    ASSERT_EQ(region->buildingsArray.size(), 5u);
    // Letters follow the array order: "Bcbbb" means plot 0 is built, plot 1 is under construction
    // and the other three are bare.
    const auto looks = [region] {
        std::string text;
        for (const Ref<BuildRegionArea>& plot : region->buildingsArray) text += LookOf(*plot);
        return text;
    };
    const BuildRegionArea& shrine = *region->buildingsArray[0];
    const BuildRegionArea& sphinx = *region->buildingsArray[1];
    EXPECT_EQ(looks(), "cbbbb");
    EXPECT_EQ(BlocksShown(shrine), 3) << "the three blocks a new game starts with wait on the shrine";

    // The shrine is completed in the build scene: it rises, and the blocks now wait on the sphinx.
    DataManager::Instance()->Player_Data().lastBuiltIndex = 1;
    // The line above only changes the record; this call is what brings the plots in step with it.
    GameManager::Instance()->UpdateRegionVisuals();
    // Gives the shrine time to finish growing, since its scale is expected to be back at 1.
    session.Play(2.0);
    EXPECT_EQ(looks(), "Bcbbb");
    EXPECT_NEAR(shrine.finalObject->GetTransform().LocalScale().x, 1.0f, 1e-4f);
    EXPECT_EQ(BlocksShown(sphinx), 3);
}

}  // namespace
}  // namespace nw
