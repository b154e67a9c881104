/*
 * Provides the fixture on which the area purchase tests run. The constructor registers the types
 * and systems, which has to happen before SetUp loads the scene that uses them. SetUp then
 * finishes the introduction and looks up area 1 and its popup, and the helpers set the balance,
 * advance frames, tap the screen and read the save.
 */
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "areas/AreaManager.h"
#include "areas/BuyAreaButton.h"
#include "areas/BuyNewPyramid.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/GameTypes.h"
#include "core/base/ConsumableManager.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/TapRouter.h"
#include "platform/UiEventSystem.h"
#include "support/GameAssets.h"
#include "ui/CanvasManager.h"

namespace nw::test {

/// The default world from a fresh start, introduction done, as the player meets area 1 for sale.
class BuyAreaWorld : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    BuyAreaWorld() {
        RegisterGameTypes(engine.Types());
        engine.System<TapRouter>();
        engine.System<UiEventSystem>();
        engine.SetBuildScenes({"Game", "BuildScene"});
    }

    // The checks live here and not in the constructor because the ASSERT macros return from a void
    // function. When one fails, GoogleTest skips the test body, so tests may use game, area1 and
    // popup without checking for null.
    void SetUp() override {
        ASSERT_TRUE(engine.LoadScene(0));
        DataManager* data = DataManager::Instance();
        ASSERT_NE(data, nullptr);
        data->CompleteTutorial(TutorialStepName::IntroEnd);
        Play(0.5f);
        game = GameManager::Instance();
        ASSERT_NE(game, nullptr);
        // Tests also reach for index 2, the area offered after area 1.
        ASSERT_GE(game->areaManagers.size(), 3u);
        area1 = game->areaManagers[1].Get();
        ASSERT_NE(area1, nullptr);
        ASSERT_FALSE(area1->isUnlocked);
        ASSERT_NE(area1->button.Get(), nullptr);
        const GameObject* popupObject = engine.Find("Canvas/Hud/BuyNewPyramid");
        ASSERT_NE(popupObject, nullptr);
        popup = popupObject->GetComponent<BuyNewPyramid>();
        ASSERT_NE(popup, nullptr);
    }

    void Play(float seconds) {
        for (float t = 0.0f; t < seconds; t += kFrame) engine.Frame(kFrame);
    }

    Consumable& Coins() { return ConsumableManager::Instance()->silverCoin; }
    double Price(const AreaManager& area) const { return area.areaInfo->price; }
    /// Sets the balance without the events a purchase or a gain would raise on the way.
    void SetCoins(double value) {
        // Emptying the balance first makes the result independent of what was there: going from
        // 300 to 50 takes 300 away and adds 50.
        Coins().Consume(Coins().value);
        Coins().Increment(value);
    }

    /// A finger pressed and lifted on the screen point over `world`.
    void TapWorld(Vector3 world) {
        const Camera* camera = Camera::Main(engine);
        ASSERT_NE(camera, nullptr);
        const Vector3 screen = camera->WorldToScreenPoint(world);
        const Vector2 point(screen.x, screen.y);
        // A frame runs after the press and another after the release, so the game sees two
        // separate steps. The world point has to be in view, so a test moves the camera there
        // first.
        engine.System<Input>().PressTouch(0, point);
        engine.Frame(kFrame);
        engine.System<Input>().ReleaseTouch(0, point);
        engine.Frame(kFrame);
    }

    /// The area's record as the store holds it, or null when the save has none.
    nlohmann::json SavedArea(int index) {
        // The last argument turns exceptions off, so text that is no valid JSON yields a discarded
        // value, which the next line turns into null.
        const nlohmann::json saved =
            nlohmann::json::parse(engine.Store().GetString("Save_Data"), nullptr, false);
        if (saved.is_discarded() || !saved.contains("savedAreaData")) return nullptr;
        const nlohmann::json& areas = saved["savedAreaData"];
        // A negative index becomes a huge one through the cast and so also gives null.
        if (!areas.is_array() || static_cast<std::size_t>(index) >= areas.size()) return nullptr;
        return areas[static_cast<std::size_t>(index)];
    }

    bool PopupOpen() const { return popup->GetGameObject().ActiveSelf(); }

    // Declared before the pointers below, which refer to objects of the scene it loads and do not
    // own them.
    Engine engine{WithGameAssets()};
    GameManager* game = nullptr;
    AreaManager* area1 = nullptr;
    BuyNewPyramid* popup = nullptr;
};

}  // namespace nw::test
