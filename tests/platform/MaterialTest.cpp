/*
 * Exercises materials, the renderers that use them, and trails. A renderer starts out pointing at
 * a shared material and gets its own copy when GetMaterial is called, so the first test follows
 * which object each write lands on. Another test reads properties that were not set and counts the
 * log lines. The scene test writes JSON into a temporary asset directory, registers the render
 * types and then loads the scene. The trail test steps the engine by hand to age its points.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/Engine.h"
#include "platform/LogCapture.h"
#include "platform/Material.h"
#include "platform/RenderTypes.h"
#include "platform/Renderer.h"
#include "platform/TrailRenderer.h"
#include "platform/TypeRegistry.h"
#include "support/TempDirectory.h"

namespace nw {
namespace {

constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Color kSand{0.9f, 0.8f, 0.5f, 1.0f};

TEST(MaterialTest, RendererCopiesASharedMaterialOnFirstWrite) {
    Engine engine;
    auto sandstone = std::make_shared<Material>();
    sandstone->name = "Sandstone";
    sandstone->SetColor(kSand);
    sandstone->SetFloat("_ZTest", 4.0f);
    MeshRenderer& a = engine.CreateGameObject("A").AddComponent<MeshRenderer>();
    MeshRenderer& b = engine.CreateGameObject("B").AddComponent<MeshRenderer>();
    a.SetSharedMaterial(sandstone);
    b.SetSharedMaterial(sandstone);

    // GetMaterial makes the copy here, before anything is written. From then on SharedMaterial of
    // this renderer returns the copy too, and a second GetMaterial call must return the same
    // object, not a further copy.
    Material& own = a.GetMaterial();
    own.SetColor(kRed);
    own.SetFloat("_ZTest", 8.0f);
    EXPECT_EQ(&a.GetMaterial(), &own);
    EXPECT_EQ(a.SharedMaterial().get(), &own);
    EXPECT_EQ(own.name, "Sandstone (Instance)");
    EXPECT_EQ(sandstone->GetColor(), kSand);
    EXPECT_EQ(sandstone->GetFloat("_ZTest"), 4.0f);
    EXPECT_EQ(b.SharedMaterial(), sandstone);
    EXPECT_FALSE(b.HasOwnMaterial());

    // Giving the renderer another material makes it shared again; the next write copies that one.
    a.SetSharedMaterial(sandstone);
    EXPECT_FALSE(a.HasOwnMaterial());
    // The call to GetMaterial on this line creates a new copy, which is why the next line finds a
    // different pointer. Reading sand, not red, shows that the earlier copy was dropped.
    EXPECT_EQ(a.GetMaterial().GetColor(), kSand);
    EXPECT_NE(a.SharedMaterial(), sandstone);

    // Writes through the shared material reach every renderer that shares it.
    sandstone->SetVector("_DissolveOffset", Vector4(1, 2, 3, 0));
    EXPECT_EQ(b.SharedMaterial()->GetVector("_DissolveOffset"), Vector4(1, 2, 3, 0));
}

TEST(MaterialTest, PropertiesByKindAndMissingOnesReadAsZeroWithOneLogLine) {
    Material material;
    material.name = "Scroll";
    EXPECT_TRUE(material.HasProperty("_BaseColor"));
    material.SetTextureOffset("_MainTex", Vector2(0.001f, 0.001f));
    // The offset is read, moved and written back as a scrolling texture would do. Doubling a float
    // only changes its exponent, so the exact comparison with 0.002 holds.
    material.SetTextureOffset("_MainTex", material.GetTextureOffset("_MainTex") + Vector2(0.001f));
    EXPECT_EQ(material.GetTextureOffset("_MainTex"), Vector2(0.002f));
    EXPECT_EQ(material.GetTextureScale("_MainTex"), Vector2(1.0f));
    EXPECT_TRUE(material.HasProperty("_MainTex"));

    LogCapture log;
    EXPECT_FALSE(material.HasProperty("_DissolveOffset"));
    EXPECT_EQ(material.GetVector("_DissolveOffset"), Vector4(0.0f));
    EXPECT_EQ(material.GetVector("_DissolveOffset"), Vector4(0.0f));
    EXPECT_EQ(material.GetColor("_Emission"), (Color{0.0f, 0.0f, 0.0f, 0.0f}));
    // One HasProperty call and two reads of the same missing name leave a single line, so reading
    // it each frame does not flood the log.
    EXPECT_EQ(log.Count("'_DissolveOffset'"), 1);
    EXPECT_EQ(log.Count("'_Emission'"), 1);

    const auto copy = material.Clone();
    EXPECT_EQ(copy->GetTextureOffset("_MainTex"), Vector2(0.002f));
    EXPECT_EQ(copy->shader, material.shader);
}

TEST(MaterialTest, RenderersLoadFromSceneDataWithMaterialAssets) {
    test::TempDirectory temp;
    // The asset directory holds materials under config and scenes under scenes. Both are looked up
    // by file name without extension, as in "Sandstone" and "Main".
    std::filesystem::create_directories(temp.Path() / "config");
    std::filesystem::create_directories(temp.Path() / "scenes");
    std::ofstream(temp.Path() / "config/Sandstone.json") << R"({"type": "Material", "fields": {
        "shader": "Dissolve",
        "colors": [{"name": "_BaseColor", "value": {"r": 0.9, "g": 0.8, "b": 0.5, "a": 1.0}}],
        "vectors": [{"name": "_DissolveOffset", "value": {"x": 0.0, "y": 1.0, "z": 0.0, "w": 0.0}}],
        "floats": [{"name": "_ZTest", "value": 4.0}, {"name": "_ZTest", "value": 8.0}],
        "textures": [{"name": "_MainTex", "texture": "Sand", "offset": {"x": 0.5, "y": 0.0}}]}})";
    std::ofstream(temp.Path() / "scenes/Main.json") << R"({"objects": [
        {"name": "Pyramid", "layer": 2,
         "transform": {"position": {"x": 10.0, "y": 0.0, "z": 0.0}, "scale": {"x": 2.0, "y": 4.0, "z": 2.0}},
         "components": [{"type": "MeshRenderer", "enabled": false,
                         "fields": {"mesh": "Cone", "materials": [{"asset": "Sandstone"}]}}]},
        {"name": "Runner", "components": [{"type": "TrailRenderer", "fields": {"time": 0.5}}]}]})";

    // The capture has to exist before the scene loads, as the warning about the repeated property
    // is logged during loading.
    LogCapture log;
    Engine::Options options;
    options.assetDirectory = temp.Path();
    Engine engine(std::move(options));
    // The scene names its components as strings, so their types are registered before LoadScene.
    RegisterRenderTypes(engine.Types());
    ASSERT_TRUE(engine.LoadScene("Main"));
    EXPECT_TRUE(log.Contains("'_ZTest' is listed twice"));

    GameObject* pyramid = engine.Find("Pyramid");
    ASSERT_NE(pyramid, nullptr);
    auto* renderer = pyramid->GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->mesh, PrimitiveMesh::Cone);
    EXPECT_FALSE(renderer->IsVisible());
    EXPECT_EQ(renderer->RenderLayer(), 2);
    const auto material = renderer->SharedMaterial();
    ASSERT_TRUE(material);
    EXPECT_EQ(material->shader, "Dissolve");
    // "_ZTest" is listed with 4 and then 8; the first value wins.
    EXPECT_EQ(material->GetFloat("_ZTest"), 4.0f);
    EXPECT_EQ(material->GetTextureOffset("_MainTex"), Vector2(0.5f, 0.0f));
    EXPECT_TRUE(material->HasProperty("_DissolveOffset"));

    // The mesh spans half a unit to each side before scaling. Scale (2, 4, 2) makes that 1, 2 and
    // 1 around x = 10, hence 9 to 11, -2 to 2 and -1 to 1.
    const RenderBounds bounds = renderer->Bounds();
    EXPECT_EQ(bounds.min, Vector3(9.0f, -2.0f, -1.0f));
    EXPECT_EQ(bounds.max, Vector3(11.0f, 2.0f, 1.0f));
    EXPECT_TRUE(bounds.Contains(Vector3(10.5f, 1.0f, 0.0f)));
}

TEST(MaterialTest, TrailKeepsRecentPositionsUntilClearedOrExpired) {
    Engine engine;
    GameObject& runner = engine.CreateGameObject("Runner");
    TrailRenderer& trail = runner.AddComponent<TrailRenderer>();
    trail.time = 0.5f;
    // Multiples of 0.125 are exact in binary, so the ages compared with the trail time below carry
    // no rounding error.
    for (int i = 0; i < 4; ++i) {
        runner.GetTransform().Translate(Vector3(1.0f, 0.0f, 0.0f));
        engine.Frame(0.125f);
    }
    ASSERT_EQ(trail.Points().size(), 4u);
    EXPECT_EQ(trail.Points().back().position, Vector3(4.0f, 0.0f, 0.0f));

    engine.Frame(0.125f);  // standing still adds nothing
    EXPECT_EQ(trail.Points().size(), 4u);
    trail.emitting = false;
    runner.GetTransform().Translate(Vector3(1.0f, 0.0f, 0.0f));
    // The points are now 0.75, 0.625, 0.5 and 0.375 seconds old. The first two are past the limit
    // of 0.5, and one exactly at the limit stays. The move adds no point because emitting is off.
    engine.Frame(0.25f);
    EXPECT_EQ(trail.Points().size(), 2u);  // the oldest ones fade out
    trail.Clear();
    EXPECT_TRUE(trail.Points().empty());
    trail.emitting = true;
    // The object has not moved since Clear, yet one point appears: an empty trail has no last
    // position to compare with.
    engine.Frame(0.125f);
    EXPECT_EQ(trail.Points().size(), 1u);
}

}  // namespace
}  // namespace nw
