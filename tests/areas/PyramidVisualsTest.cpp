/*
 * Checks two visuals of a pyramid: how many layers show for a given fraction, and how the camera's
 * zoom trades the spot buttons for the pyramid's top. The layer test drives one pyramid through a
 * series of fractions. The top's tests build a TopRig, set the camera's size or take the camera
 * away, call FixedUpdate directly and read the alphas back, so no frames have to be played.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "areas/PyramidLayers.h"
#include "areas/PyramidTop.h"
#include "camera_input/CameraController.h"
#include "platform/Camera.h"
#include "platform/CanvasGroup.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/LogCapture.h"
#include "platform/Material.h"
#include "platform/Renderer.h"

namespace nw {
namespace {

// With four layers the thresholds are 0, 0.25, 0.5 and 0.75. A fraction of 0.26 lies above the
// first two and shows 2 layers; 0.5 also shows 2, because the comparison is strict and the third
// threshold is not below it.
TEST(PyramidLayersTest, LayerIOfNShowsExactlyWhileIOverNIsBelowTheFraction) {
    Engine engine;
    PyramidLayers& pyramid = engine.CreateGameObject("Pyramid").AddComponent<PyramidLayers>();
    for (int i = 0; i < 4; ++i)
        pyramid.layerArray.emplace_back(&engine.CreateGameObject("Layer" + std::to_string(i)));
    const auto shown = [&pyramid] {
        int count = 0;
        for (const Ref<GameObject>& layer : pyramid.layerArray) count += layer->ActiveSelf();
        return count;
    };
    struct Case {
        float fraction;
        int layers;
    };
    LogCapture log;
    // The order matters: going from 1 to 0 and up again on the same pyramid shows that layers are
    // switched off as well as on. A fraction of 2 shows all four.
    for (const Case c :
         {Case{1.0f, 4}, {0.0f, 0}, {0.01f, 1}, {0.26f, 2}, {0.5f, 2}, {0.75f, 3}, {2.0f, 4}}) {
        pyramid.UpdateLayers(c.fraction);
        EXPECT_EQ(shown(), c.layers) << "fraction " << c.fraction;
    }
    EXPECT_TRUE(log.Contains("Percentage: 0.26"));
}

/// A camera controller whose main camera's size a test sets, and a pyramid top with two spot buttons.
struct TopRig {
    // Declared first and therefore destroyed last, after the pointers into its scene are gone.
    Engine engine;
    Camera* camera = nullptr;
    PyramidTop* top = nullptr;
    MeshRenderer* capstone = nullptr;
    // Kept by the rig, so that a test can tell whether the fade touched the material that
    // renderers share or the capstone's own.
    std::shared_ptr<Material> sandstone = std::make_shared<Material>();
    std::vector<CanvasGroup*> buttons;

    TopRig() {
        Scene& scene = engine.CreateScene("Rig", 0);
        engine.SetActiveScene(scene);
        GameObject& rig = engine.CreateDormant(scene, "CameraRig", nullptr);
        camera = &engine.CreateDormant(scene, "MainCamera", &rig.GetTransform()).AddComponent<Camera>();
        camera->orthographic = true;
        CameraController& controller = rig.AddComponent<CameraController>();
        controller.cam = Ref<Camera>(camera);
        GameObject& topObject = engine.CreateDormant(scene, "Top", nullptr);
        capstone = &topObject.AddComponent<MeshRenderer>();
        sandstone->SetColor(Color{0.9f, 0.7f, 0.4f, 1.0f});
        capstone->SetSharedMaterial(sandstone);
        top = &topObject.AddComponent<PyramidTop>();
        top->rend = Ref<MeshRenderer>(capstone);
        top->cam = Ref<CameraController>(&controller);
        // The objects are created dormant and awakened together at the end, when the camera,
        // renderer and button references are already in place.
        std::vector<GameObject*> built{&rig, &camera->GetGameObject(), &topObject};
        for (int i = 0; i < 2; ++i) {
            GameObject& button = engine.CreateDormant(scene, "Button" + std::to_string(i), nullptr);
            buttons.push_back(&button.AddComponent<CanvasGroup>());
            top->ui.emplace_back(buttons.back());
            built.push_back(&button);
        }
        engine.Awaken(built);
    }
};

// With a = size / 30, the top's expected alpha is 5 * (a - 0.75), held between 0 and 1: size 24
// gives a = 0.8 and 0.25. The buttons are fully shown up to a = 0.75, have 1 - a at 0.8 and 0.9,
// and are gone and take no input at 0.95 and above.
TEST(PyramidTopTest, ZoomingOutFadesTheSpotButtonsOutAndTheTopIn) {
    struct Case {
        float size;
        float buttonAlpha;
        bool interactable;
        float topAlpha;
    };
    // 27 of 30 is the worked example: the buttons nearly gone, the top three-quarters shown.
    for (const Case c : {Case{27.0f, 0.1f, true, 0.75f},
                         {16.0f, 1.0f, true, 0.0f},
                         {22.5f, 1.0f, true, 0.0f},
                         {24.0f, 0.2f, true, 0.25f},
                         {28.5f, 0.0f, false, 1.0f},
                         {30.0f, 0.0f, false, 1.0f}}) {
        // A new rig per case keeps the alphas of one size from carrying over into the next.
        TopRig r;
        r.camera->orthographicSize = c.size;
        r.top->FixedUpdate();
        EXPECT_NEAR(r.top->currentAlpha(), c.size / 30.0f, 1e-5f) << "size " << c.size;
        for (const CanvasGroup* button : r.buttons) {
            EXPECT_NEAR(button->alpha, c.buttonAlpha, 1e-4f) << "size " << c.size;
            EXPECT_EQ(button->interactable, c.interactable) << "size " << c.size;
        }
        // The fade is read from the renderer's own material. The shared one must stay opaque, or
        // whatever else uses it would fade along.
        const Color colour = r.capstone->GetMaterial().GetColor();
        EXPECT_NEAR(colour.a, c.topAlpha, 1e-4f) << "size " << c.size;
        EXPECT_FLOAT_EQ(colour.r, 0.9f) << "the fade keeps the colour";
        // At alpha 0 the renderer is expected to be off altogether, not merely drawn transparent.
        EXPECT_EQ(r.capstone->IsEnabled(), c.topAlpha > 0.0f) << "size " << c.size;
        EXPECT_FLOAT_EQ(r.sandstone->GetColor().a, 1.0f) << "the shared material is not faded";
    }
}

TEST(PyramidTopTest, WithoutACameraNothingChanges) {
    TopRig r;
    // An empty reference must make the update leave early: the button keeps its full alpha and the
    // capstone stays enabled.
    r.top->cam = Ref<CameraController>();
    r.top->FixedUpdate();
    EXPECT_FLOAT_EQ(r.buttons[0]->alpha, 1.0f);
    EXPECT_TRUE(r.capstone->IsEnabled());
}

}  // namespace
}  // namespace nw
