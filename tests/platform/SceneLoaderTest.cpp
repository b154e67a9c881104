#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Asset.h"
#include "platform/Engine.h"
#include "platform/LogCapture.h"
#include "platform/Ref.h"
#include "platform/SceneLoader.h"
#include "platform/TemplateRef.h"
#include "platform/TypeRegistry.h"
#include "support/TempDirectory.h"

namespace nw {
namespace {

class Tuning : public Asset {
    NW_ASSET(Tuning)
public:
    float speed = 0.0f;
    void VisitFields(FieldVisitor& v) override { v("speed", speed); }
};

std::vector<std::string>* awakeOrder = nullptr;

class Mover : public Component {
    NW_COMPONENT(Mover)
public:
    float speed = 1.0f;
    Ref<GameObject> target;
    Ref<Transform> anchor;
    std::shared_ptr<Tuning> tuning;
    TemplateRef spawn;
    void VisitFields(FieldVisitor& v) override {
        v("speed", speed);
        v("target", target);
        v("anchor", anchor);
        v("tuning", tuning);
        v("spawn", spawn);
    }
    void Awake() override {
        if (awakeOrder != nullptr) awakeOrder->push_back("Mover:" + GetGameObject().name);
    }
};

class Loader : public Component {
    NW_COMPONENT(Loader)
public:
    std::vector<Ref<Mover>> movers;
    int ExecutionOrder() const override { return 1000; }
    void VisitFields(FieldVisitor& v) override { v("movers", movers); }
    void Awake() override {
        if (awakeOrder != nullptr) awakeOrder->push_back("Loader");
    }
};

class SceneLoaderTest : public ::testing::Test {
protected:
    SceneLoaderTest() {
        for (const char* dir : {"scenes", "config", "templates"})
            std::filesystem::create_directories(root / dir);
        Write("config/Fast.json", R"({"type": "Tuning", "fields": {"speed": 9.5}})");
        Write("templates/Crate.json", R"({"name": "Crate", "children": [{"name": "Lid"}],
            "components": [{"type": "Mover", "fields": {"anchor": {"ref": "Crate/Lid"}}}]})");
        Engine::Options options;
        options.assetDirectory = root;
        engine = std::make_unique<Engine>(std::move(options));
        engine->Types().RegisterComponent<Mover>();
        engine->Types().RegisterComponent<Loader>();
        engine->Types().RegisterAsset<Tuning>();
        engine->SetBuildScenes({"Main", "Extra"});
        awakeOrder = &order;
    }
    ~SceneLoaderTest() override {
        awakeOrder = nullptr;
        engine.reset();
    }
    void Write(const std::string& relative, const std::string& text) {
        std::ofstream(root / relative) << text;
    }

    test::TempDirectory temp;
    std::filesystem::path root = temp.Path();
    std::unique_ptr<Engine> engine;
    std::vector<std::string> order;
};

constexpr const char* kMainScene = R"({
    "name": "Main", "buildIndex": 0,
    "objects": [
        {"name": "Systems", "components": [{"type": "Loader", "fields": {
            "movers": [{"ref": "World/Cart"}, {"ref": "World/Locked/Hidden"}]}}]},
        {"name": "World", "children": [
            {"name": "Cart", "tag": "Vehicle", "layer": 3,
             "transform": {"position": {"x": 1.0, "y": 2.0, "z": 3.0}, "rotation": {"x": 0.0, "y": 90.0, "z": 0.0}},
             "components": [{"type": "Mover", "fields": {
                "speed": 4.5, "target": {"ref": "World/Locked"}, "anchor": {"ref": "World"},
                "tuning": {"asset": "Fast"}, "spawn": {"template": "Crate"}}}]},
            {"name": "Locked", "active": false, "children": [
                {"name": "Hidden", "components": [{"type": "Mover"}]}]}
        ]}
    ]
})";

TEST_F(SceneLoaderTest, BuildsObjectsFieldsAndReferencesThenWakesInOrder) {
    Write("scenes/Main.json", kMainScene);
    ASSERT_TRUE(engine->LoadScene(0));
    GameObject* cart = engine->Find("World/Cart");
    ASSERT_NE(cart, nullptr);
    EXPECT_EQ(cart->tag, "Vehicle");
    EXPECT_EQ(cart->layer, 3);
    EXPECT_NEAR(cart->GetTransform().Position().z, 3.0f, 1e-5f);
    EXPECT_NEAR(cart->GetTransform().Forward().x, 1.0f, 1e-5f);
    Mover* mover = cart->GetComponent<Mover>();
    ASSERT_NE(mover, nullptr);
    EXPECT_EQ(mover->speed, 4.5f);
    EXPECT_EQ(mover->target.Get(), engine->Find("World/Locked"));
    EXPECT_EQ(mover->anchor.Get(), &engine->Find("World")->GetTransform());
    ASSERT_TRUE(mover->tuning);
    EXPECT_EQ(mover->tuning->speed, 9.5f);
    EXPECT_EQ(mover->spawn.name, "Crate");

    Loader* loader = engine->FindObjectOfType<Loader>();
    ASSERT_NE(loader, nullptr);
    ASSERT_EQ(loader->movers.size(), 2u);
    EXPECT_EQ(loader->movers[0].Get(), mover);
    EXPECT_TRUE(loader->movers[1]);  // a component of an inactive object resolves too
    // The inactive object's component has not woken; the loader woke after the others.
    EXPECT_EQ(order, (std::vector<std::string>{"Mover:Cart", "Loader"}));
    engine->Find("World/Locked")->SetActive(true);
    EXPECT_EQ(order.back(), "Mover:Hidden");
}

TEST_F(SceneLoaderTest, TemplatesInstantiateLiveWithTheirOwnReferences) {
    Write("scenes/Main.json", kMainScene);
    ASSERT_TRUE(engine->LoadScene("Main"));
    GameObject* crate = SceneLoader::Instantiate(*engine, "Crate", &engine->Find("World")->GetTransform());
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->Path(), "World/Crate");
    EXPECT_EQ(crate->GetComponent<Mover>()->anchor.Get(), crate->GetTransform().Find("Lid"));
    EXPECT_EQ(order.back(), "Mover:Crate");
    LogCapture log;
    EXPECT_EQ(SceneLoader::Instantiate(*engine, "../escape", nullptr), nullptr);
    EXPECT_TRUE(log.Contains("not a plain file name"));
}

struct BrokenCase {
    const char* objects;
    const char* expected;  // every part must appear in the message
};

class BrokenSceneTest : public SceneLoaderTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenSceneTest, FailsNamingFileObjectAndField) {
    Write("scenes/Main.json", std::string(R"({"objects": [)") + GetParam().objects + "]}");
    LogCapture log;
    EXPECT_FALSE(engine->LoadScene("Main"));
    EXPECT_TRUE(engine->LoadedScenes().empty());
    ASSERT_FALSE(log.Lines().empty());
    const std::string& message = log.Lines().back().text;
    EXPECT_NE(message.find("Main.json"), std::string::npos) << message;
    std::string expected = GetParam().expected;
    std::size_t start = 0;
    while (start < expected.size()) {
        const std::size_t end = expected.find('|', start);
        const std::string part = expected.substr(start, end - start);
        EXPECT_NE(message.find(part), std::string::npos) << "missing '" << part << "' in: " << message;
        if (end == std::string::npos) break;
        start = end + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenSceneTest,
    ::testing::Values(
        BrokenCase{R"({"name": "A", "components": [{"type": "Wheel"}]})",
                   "object 'A'|unknown component type 'Wheel'"},
        BrokenCase{R"({"name": "A", "components": [{"type": "Mover", "fields": {"sped": 1.0}}]})",
                   "object 'A'|Mover|sped"},
        BrokenCase{R"({"name": "A", "children": [{"name": "B", "components": [{"type": "Mover",
                   "fields": {"target": {"ref": "Nowhere/Else"}}}]}]})",
                   "object 'A/B'|target|no object at path 'Nowhere/Else'"},
        BrokenCase{R"({"name": "A", "components": [{"type": "Mover", "fields": {"speed": "fast"}}]})",
                   "object 'A'|speed"},
        BrokenCase{
            R"({"name": "A", "components": [{"type": "Mover", "fields": {"tuning": {"asset": "Missing"}}}]})",
            "object 'A'|tuning|Missing.json"},
        BrokenCase{
            R"({"name": "A", "components": [{"type": "Loader", "fields": {"movers": [{"ref": "A"}]}}]})",
            "object 'A'|movers[0]|no Mover"},
        BrokenCase{R"({"name": "A", "colour": "red"})", "object 'A'|colour"}));

TEST_F(SceneLoaderTest, AdditiveLoadsUnloadsAndObjectsKeptAcrossLoads) {
    Write("scenes/Main.json", kMainScene);
    Write("scenes/Extra.json", R"({"objects": [{"name": "Bench", "components": [{"type": "Mover"}]}]})");
    ASSERT_TRUE(engine->LoadScene("Main"));
    GameObject& keeper = engine->CreateGameObject("Keeper");
    engine->DontDestroyOnLoad(keeper);
    Ref<GameObject> keeperRef(&keeper);

    auto load = engine->LoadSceneAsync("Extra", LoadSceneMode::Additive);
    EXPECT_FALSE(load->isDone);
    engine->Frame(0.02f);
    EXPECT_TRUE(load->isDone);
    EXPECT_NE(engine->Find("Bench"), nullptr);
    EXPECT_NE(engine->Find("World/Cart"), nullptr);
    EXPECT_EQ(engine->ActiveScene().Name(), "Main");

    auto unload = engine->UnloadSceneAsync("Extra");
    engine->Frame(0.02f);
    EXPECT_TRUE(unload->isDone);
    EXPECT_EQ(engine->Find("Bench"), nullptr);

    Ref<GameObject> cart(engine->Find("World/Cart"));
    ASSERT_TRUE(engine->LoadScene(0));  // reload replaces the scene, the kept object stays
    EXPECT_FALSE(cart);
    EXPECT_NE(engine->Find("World/Cart"), nullptr);
    EXPECT_TRUE(keeperRef);
    EXPECT_EQ(engine->LoadedScenes().size(), 2u);
}

}  // namespace
}  // namespace nw
