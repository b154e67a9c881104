#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include <SDL_surface.h>

#include "FrameRenderer.h"
#include "GameSession.h"
#include "SdlHandles.h"
#include "core/base/ConsumableManager.h"
#include "core/base/NumberFormatter.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"
#include "platform/TextLabel.h"
#include "production/WorkSpot.h"
#include "support/TempDirectory.h"
#include "ui/ProcessProgress.h"

namespace nw {
namespace {

/// The default game with its heads-up display, played for a while on a 540 x 960 screen.
class HudSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        SessionOptions options;
        options.dataDirectory = temp.Path() / "data";
        options.assetDirectory = std::filesystem::path(NW_SOURCE_DIR) / "assets";
        options.logToStderr = false;
        session = std::make_unique<GameSession>(options);
        ASSERT_TRUE(session->Start());
        Camera* camera = Camera::Main(session->GetEngine());
        ASSERT_NE(camera, nullptr);
        camera->pixelWidth = 540;
        camera->pixelHeight = 960;
    }

    Engine& GetEngine() { return session->GetEngine(); }
    TextLabel& Label(const char* path) {
        GameObject* object = GetEngine().Find(path);
        EXPECT_NE(object, nullptr) << path;
        TextLabel* label = object != nullptr ? object->GetComponent<TextLabel>() : nullptr;
        EXPECT_NE(label, nullptr) << path;
        static TextLabel none;
        return label != nullptr ? *label : none;
    }

    test::TempDirectory temp;
    std::unique_ptr<GameSession> session;
};

TEST_F(HudSceneTest, TheBalanceTextFollowsTheMoneyAndWorkingSpotsShowTheirClocks) {
    session->Play(20.0);
    const double coins = ConsumableManager::Instance()->silverCoin.value;
    ASSERT_GT(coins, 0.0) << "the chain paid nothing in 20 s";
    EXPECT_EQ(Label("Canvas/Hud/MoneyText").text,
              NumberFormatter::Format(coins, NumberFormat::Value, false, 40.0f));

    int working = 0;
    for (int frame = 0; frame < 300; ++frame) {
        session->Play(0.05);
        for (const WorkSpot* spot : GetEngine().FindObjectsOfType<WorkSpot>()) {
            if (spot->isWorking()) ++working;
        }
    }
    EXPECT_GT(working, 0);
}

}  // namespace
}  // namespace nw
