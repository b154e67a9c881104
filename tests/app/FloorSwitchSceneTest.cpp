#include <gtest/gtest.h>

#include "GameSession.h"
#include "areas/AreaManager.h"
#include "camera_input/CameraController.h"
#include "core/GameManager.h"
#include "platform/Engine.h"
#include "production/FloorManager.h"
#include "support/QuietSession.h"
#include "support/TempDirectory.h"
#include "ui/SwitchFloorButton.h"
#include "ui/Tab.h"
#include "ui/TabManager.h"

namespace nw {
namespace {

// The crypt lies under the third area only: going down from the first area must not leave the player
// looking at empty ground, and coming back up keeps the area that was shown below.
TEST(FloorSwitchSceneTest, GoingDownShowsTheAreaTheCryptLiesUnderAndComingUpKeepsIt) {
    test::TempDirectory temp;
    SessionOptions options = test::QuietSession(temp.Path() / "data");
    options.unlockAreas = true;
    GameSession session(options);
    ASSERT_TRUE(session.Start());
    session.Play(2.0);
    TabManager* tabs = TabManager::Instance();
    SwitchFloorButton* button = SwitchFloorButton::Instance();
    CameraController* camera = CameraController::Instance();
    ASSERT_TRUE(tabs != nullptr && button != nullptr && camera != nullptr);
    ASSERT_NE(tabs->currentTab(), nullptr);
    ASSERT_EQ(tabs->currentTab()->index, 0);

    button->SwitchToUnderground();
    session.Play(3.0);
    EXPECT_EQ(FloorManager::Instance()->CurrentFloorIndex(), 0);
    ASSERT_NE(tabs->currentTab(), nullptr);
    EXPECT_EQ(tabs->currentTab()->index, 2);
    const float cryptZ = GameManager::Instance()->areaManagers[2]->GetTransform().Position().z;
    EXPECT_GT(camera->GetTransform().Position().z, cryptZ - 30.0f) << "the view moved to the crypt";

    button->SwitchToSurface();
    session.Play(3.0);
    EXPECT_EQ(FloorManager::Instance()->CurrentFloorIndex(), 1);
    EXPECT_EQ(tabs->currentTab()->index, 2);
}

}  // namespace
}  // namespace nw
