/*
 * Checks two kinds of pop-up sign and a level bar by loading a small JSON scene into a real engine
 * and reading back alpha, scale, rotation and colour. The sign tests call a component, run frames
 * of 0.02 s and then compare, because pops and fades take time; the bar is read straight after its
 * call. Scene text, object paths and expected colours belong together and have to change together.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include <glm/geometric.hpp>

#include "core/GameTypes.h"
#include "platform/Camera.h"
#include "platform/CanvasGroup.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "production/BrokenMachine.h"
#include "progression/base/BarController.h"
#include "support/TempDirectory.h"

namespace nw {
namespace {

// A camera looking down at 45 degrees, a repair marker and a storage sign (each a group with an image
// that starts hidden and shrunk), and a five-slice bar.
constexpr const char* kSignsScene = R"({
    "name": "Signs",
    "objects": [
        {"name": "Camera", "tag": "MainCamera", "transform": {"position": {"x": 0, "y": 10, "z": -10},
            "rotation": {"x": 45, "y": 0, "z": 0}}, "components": [{"type": "Camera"}]},
        {"name": "Marker", "components": [
            {"type": "CanvasGroup", "fields": {"alpha": 0.0, "interactable": true}},
            {"type": "BrokenMachine", "fields": {"buttonObj": {"ref": "Marker/Sign"},
                "button": {"ref": "Marker/Sign/Icon"}, "group": {"ref": "Marker"}}}],
         "children": [{"name": "Sign", "children": [{"name": "Icon",
            "transform": {"scale": {"x": 0, "y": 0, "z": 0}}, "components": [{"type": "Image"}]}]}]},
        {"name": "Storage", "components": [
            {"type": "CanvasGroup", "fields": {"alpha": 0.0}},
            {"type": "FullStorageWarning", "fields": {"group": {"ref": "Storage"},
                "image": {"ref": "Storage/Sign"}, "obj": {"ref": "Storage/Sign"}}}],
         "children": [{"name": "Sign", "transform": {"scale": {"x": 0, "y": 0, "z": 0}},
            "components": [{"type": "Image"}]}]},
        {"name": "Bar", "components": [{"type": "BarController", "fields": {
            "slices": [{"ref": "Bar/S1"}, {"ref": "Bar/S2"}, {"ref": "Bar/S3"}, {"ref": "Bar/S4"}, {"ref": "Bar/S5"}],
            "lightColor": {"r": 1, "g": 1, "b": 0, "a": 1}, "darktColor": {"r": 0.2, "g": 0.2, "b": 0.2, "a": 1}}}],
         "children": [{"name": "S1", "components": [{"type": "Image"}]}, {"name": "S2", "components": [{"type": "Image"}]},
            {"name": "S3", "components": [{"type": "Image"}]}, {"name": "S4", "components": [{"type": "Image"}]},
            {"name": "S5", "components": [{"type": "Image"}]}]}
    ]
})";

class SignsTest : public ::testing::Test {
protected:
    // The folder must exist before the stream opens, and the stream is a temporary, so the file is
    // closed and complete when LoadScene reads it. Types are registered first because the scene
    // names its components by type. A constructor cannot use ASSERT, so the result waits in loaded
    // for each test to assert.
    SignsTest() {
        std::filesystem::create_directories(temp.Path() / "scenes");
        std::ofstream(temp.Path() / "scenes" / "Signs.json") << kSignsScene;
        Engine::Options options;
        options.assetDirectory = temp.Path();
        engine = std::make_unique<Engine>(std::move(options));
        RegisterGameTypes(engine->Types());
        loaded = engine->LoadScene("Signs");
    }
    void Play(float seconds) { engine->RunFor(seconds, 0.02f); }
    CanvasGroup& Group(const char* path) { return *engine->Find(path)->GetComponent<CanvasGroup>(); }
    float ScaleOf(const char* path) { return engine->Find(path)->GetTransform().LocalScale().x; }

    // Declared before engine and so destroyed after it: the asset directory outlives the engine
    // that was pointed at it.
    test::TempDirectory temp;
    std::unique_ptr<Engine> engine;
    bool loaded = false;
};

TEST_F(SignsTest, TheRepairMarkerPopsUpFacingTheViewAndFadesWhenFixed) {
    ASSERT_TRUE(loaded);
    auto& marker = *engine->Find("Marker")->GetComponent<BrokenMachine>();
    CanvasGroup& group = Group("Marker");
    EXPECT_FALSE(group.interactable) << "a hidden marker takes no taps";

    marker.ShowBrokenMachineButton();
    EXPECT_TRUE(group.interactable);
    // Five frames of 0.02 s reach the middle of a 0.2 s pop. OutBack at 0.5 gives 1 - 2.70158 *
    // 0.125 + 1.70158 * 0.25 = 1.0877, while a linear pop would stand at 0.5.
    Play(0.1f);
    EXPECT_NEAR(ScaleOf("Marker/Sign/Icon"), 1.0877f, 1e-3f) << "half way it overshoots (OutBack)";
    Play(0.2f);
    EXPECT_FLOAT_EQ(group.alpha, 1.0f);
    EXPECT_NEAR(ScaleOf("Marker/Sign/Icon"), 1.0f, 1e-4f);
    const Vector3 view = Camera::Main(*engine)->GetTransform().Forward();
    // A product above 0.999 allows about 2.6 degrees between the directions. An unturned sign is
    // 45 degrees off this camera and gives about 0.71.
    EXPECT_GT(glm::dot(engine->Find("Marker/Sign")->GetTransform().Forward(), view), 0.999f);

    marker.HideBrokenMachineButton();
    EXPECT_FALSE(group.interactable);
    Play(0.3f);
    EXPECT_FLOAT_EQ(group.alpha, 0.0f);
    EXPECT_NEAR(ScaleOf("Marker/Sign/Icon"), 1.0f, 1e-4f) << "only the fade hides it";
}

TEST_F(SignsTest, AStorageSignShowsAndHidesAndTheLatestCallWins) {
    ASSERT_TRUE(loaded);
    auto& sign = *engine->Find("Storage")->GetComponent<FullStorageWarning>();
    sign.Show();
    Play(0.1f);
    EXPECT_NEAR(ScaleOf("Storage/Sign"), 1.0877f, 1e-3f) << "half way it overshoots (OutBack)";
    Play(0.2f);
    EXPECT_FLOAT_EQ(Group("Storage").alpha, 1.0f);
    EXPECT_NEAR(ScaleOf("Storage/Sign"), 1.0f, 1e-4f);

    // Emptied, filled and emptied again within a frame.
    sign.Hide();
    // No frame runs between the three calls. If this Show still drove the sign after the last
    // Hide, alpha and scale would end at 1. Unlike the repair marker, this sign also shrinks back
    // when hidden.
    sign.Show();
    sign.Hide();
    Play(0.3f);
    EXPECT_FLOAT_EQ(Group("Storage").alpha, 0.0f);
    EXPECT_NEAR(ScaleOf("Storage/Sign"), 0.0f, 1e-4f);
}

TEST_F(SignsTest, SignsTurnToTheViewOnlyWhileShown) {
    ASSERT_TRUE(loaded);
    auto& marker = *engine->Find("Marker")->GetComponent<BrokenMachine>();
    auto& storage = *engine->Find("Storage")->GetComponent<FullStorageWarning>();
    const struct {
        const char* sign;
        std::function<void(bool)> show;
    } cases[] = {
        {"Marker/Sign",
         [&](bool on) { on ? marker.ShowBrokenMachineButton() : marker.HideBrokenMachineButton(); }},
        {"Storage/Sign", [&](bool on) { on ? storage.Show() : storage.Hide(); }},
    };
    Transform& camera = Camera::Main(*engine)->GetTransform();
    const auto facing = [&](const char* sign) {
        return glm::dot(engine->Find(sign)->GetTransform().Forward(), camera.Forward());
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sign);
        // Undoes the view the previous case left behind. An unturned sign is then 45 degrees off,
        // far outside the 8 degrees or so that 0.99 stands for.
        camera.SetRotation(Quaternion(glm::radians(Vector3(45.0f, 0.0f, 0.0f))));
        Play(0.1f);
        EXPECT_LT(facing(c.sign), 0.99f) << "hidden, it keeps its own rotation";

        c.show(true);
        engine->Frame(0.02f);
        EXPECT_GT(facing(c.sign), 0.999f) << "turned in the frame it starts to show";
        // The view moves by about 35 degrees (a product of about 0.82), so a sign turned only
        // once, on appearing, would fail the next check.
        camera.SetRotation(Quaternion(glm::radians(Vector3(20.0f, 30.0f, 0.0f))));
        engine->Frame(0.02f);
        EXPECT_GT(facing(c.sign), 0.999f) << "follows the camera while shown";

        c.show(false);
        Play(0.3f);
        // Read only once the 0.3 s have covered the fade, since a sign may still turn while
        // fading. The comparison below is exact because nothing should write the rotation any
        // more.
        const Quaternion hidden = engine->Find(c.sign)->GetTransform().Rotation();
        camera.SetRotation(Quaternion(glm::radians(Vector3(60.0f, -40.0f, 0.0f))));
        Play(0.1f);
        EXPECT_EQ(engine->Find(c.sign)->GetTransform().Rotation(), hidden) << "faded out, it stays put";
    }
}

TEST_F(SignsTest, TheLevelBarLightsTheProgressInsideEachBlockOfFive) {
    ASSERT_TRUE(loaded);
    auto& bar = *engine->Find("Bar")->GetComponent<BarController>();
    // The lit count is the whole part of the level within its block of five: 7 lights 2, 4.9
    // lights 4 and 10 starts an empty block. At max all five light, whatever the level. Negative
    // levels and NaN light none.
    const struct {
        float level;
        bool max;
        int lit;
    } cases[] = {
        {0, false, 0},  {3, false, 3}, {4.9f, false, 4}, {7, false, 2},
        {10, false, 0}, {12, true, 5}, {-3, false, 0},   {std::numeric_limits<float>::quiet_NaN(), false, 0}};
    // One bar serves the cases in turn, so each call must also darken what the last one lit: after
    // 12 at max, -3 has to clear five slices. Blue tells the colours apart, 0 when lit and 0.2
    // when dark.
    for (const auto& c : cases) {
        bar.LightBarSlices(c.level, c.max);
        const char* const slices[] = {"Bar/S1", "Bar/S2", "Bar/S3", "Bar/S4", "Bar/S5"};
        for (int i = 0; i < 5; ++i) {
            // Lit slices come first; the rest are dark.
            const bool on = engine->Find(slices[i])->GetComponent<Image>()->color.b == 0.0f;
            EXPECT_EQ(on, i < c.lit) << "level " << c.level << (c.max ? " at max" : "") << ", slice "
                                     << i + 1;
        }
    }
}

}  // namespace
}  // namespace nw
