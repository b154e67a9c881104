/*
 * Runs the scene loader end to end: a test writes JSON scenes, templates and assets into a
 * temporary directory, has an engine load them, and inspects the resulting objects or the logged
 * error. The fixture registers two component types and one asset type that between them cover the
 * field kinds used in the JSON. Components report their waking through a shared pointer to the
 * fixture's list, which is how wake order is observed. Broken input is tested through
 * parameterised cases that compare fragments of the last logged message. The later tests cover
 * writing a scene back as plain text and loading, unloading and keeping objects across scenes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Asset.h"
#include "platform/DataFile.h"
#include "platform/Engine.h"
#include "platform/LogCapture.h"
#include "platform/Ref.h"
#include "platform/SceneEvents.h"
#include "platform/SceneLoader.h"
#include "platform/SceneWriter.h"
#include "platform/TemplateRef.h"
#include "platform/TypeRegistry.h"
#include "support/TempDirectory.h"

namespace nw {
namespace {

// The default speed of 0 differs from the 9.5 in config/Fast.json, so a test can tell a loaded
// asset from one whose field was not read.
class Tuning : public Asset {
    NW_ASSET(Tuning)
public:
    float speed = 0.0f;
    void VisitFields(FieldVisitor& v) override { v("speed", speed); }
};

// The engine creates the components, so they have no direct way to the fixture; this pointer leads
// them to its order list. It is null while no fixture is alive, which is why both Awake methods
// test it first.
std::vector<std::string>* awakeOrder = nullptr;

// Holds one field of each kind the loader must fill: a number, an object reference, a component
// reference, an asset and a template name. The strings given to the visitor are the keys used
// under "fields" and "set" in the JSON, so renaming one means changing the scene texts and the
// expected messages too.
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
        // The bare name is recorded, not the path, so World/Cart appears as "Mover:Cart" and
        // instances with equal names cannot be told apart in the list.
        if (awakeOrder != nullptr) awakeOrder->push_back("Mover:" + GetGameObject().name);
    }
};

// Collects references to Movers elsewhere in the scene. Its high execution order puts its Awake
// after theirs, even though kMainScene lists its object first; without the override the expected
// wake order would not be forced.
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

// Sets up the directory tree, two shared data files and an engine for each test. The scene files
// are left to the tests, which have to write them before they ask for a load.
class SceneLoaderTest : public ::testing::Test {
protected:
    SceneLoaderTest() {
        for (const char* dir : {"scenes", "config", "templates"})
            std::filesystem::create_directories(root / dir);
        Write("config/Fast.json", R"({"type": "Tuning", "fields": {"speed": 9.5}})");
        Write("templates/Crate.json", kCrate);
        engine = MakeEngine();
        // Set before a test body loads a scene, so the first Awake is already recorded.
        awakeOrder = &order;
    }
    // The reference starts with the template's own name, Crate, and goes on to its child; it is a
    // path inside the instance, not in the scene that hosts it.
    static constexpr const char* kCrate = R"({"name": "Crate", "children": [{"name": "Lid"}],
        "components": [{"type": "Mover", "fields": {"anchor": {"ref": "Crate/Lid"}}}]})";
    // A fresh engine reads every file again: an engine keeps the assets and templates it loaded.
    std::unique_ptr<Engine> MakeEngine() const {
        Engine::Options options;
        options.assetDirectory = root;
        auto made = std::make_unique<Engine>(std::move(options));
        // The type names in the JSON are looked up among the registered types, so registration has
        // to come before the first load. A name left out here fails as "Wheel" does in the broken
        // cases.
        made->Types().RegisterComponent<Mover>();
        made->Types().RegisterComponent<Loader>();
        made->Types().RegisterAsset<Tuning>();
        // The position in this list is the build index: LoadScene(0) means Main.
        made->SetBuildScenes({"Main", "Extra"});
        return made;
    }
    ~SceneLoaderTest() override {
        // Cleared before the engine goes, so nothing run during its teardown can append to the
        // list, and the next test does not find a pointer to a destroyed vector.
        awakeOrder = nullptr;
        engine.reset();
    }
    void Write(const std::string& relative, const std::string& text) {
        // The stream is a temporary, closed at the end of the statement, so the text is on disk
        // before the next call reads it. An existing file is replaced, which tests rely on to
        // overwrite the defaults. The parent directory must exist already; the constructor makes
        // the three in use.
        std::ofstream(root / relative) << text;
    }

    // Declaration order matters: root is initialised from temp, and since members are destroyed in
    // reverse, the directory outlives the engine that reads from it.
    test::TempDirectory temp;
    std::filesystem::path root = temp.Path();
    std::unique_ptr<Engine> engine;
    std::vector<std::string> order;
};

// Systems comes first yet refers to objects further down, so references can be resolved once the
// whole tree exists and not while reading. Locked is inactive, which keeps Hidden from waking
// although its Mover is created and can be referred to.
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
    // A turn of 90 degrees about y takes forward from +z to +x, so x becomes 1; the tolerance
    // allows for rounding in the trigonometry.
    EXPECT_NEAR(cart->GetTransform().Forward().x, 1.0f, 1e-5f);
    Mover* mover = cart->GetComponent<Mover>();
    ASSERT_NE(mover, nullptr);
    EXPECT_EQ(mover->speed, 4.5f);
    EXPECT_EQ(mover->target.Get(), engine->Find("World/Locked"));
    // The JSON names the object World, but the field is a Ref<Transform>, so the loader has to
    // pick the component of the field's type on that object.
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
    // Activating the parent wakes Hidden within the call, without waiting for a frame, so its
    // entry is already last in the list.
    engine->Find("World/Locked")->SetActive(true);
    EXPECT_EQ(order.back(), "Mover:Hidden");
}

TEST_F(SceneLoaderTest, TemplatesInstantiateLiveWithTheirOwnReferences) {
    Write("scenes/Main.json", kMainScene);
    ASSERT_TRUE(engine->LoadScene("Main"));
    // The parent is passed as a transform, and the instance comes back with its components awake:
    // the order list is checked with no Frame call in between.
    GameObject* crate = SceneLoader::Instantiate(*engine, "Crate", &engine->Find("World")->GetTransform());
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->Path(), "World/Crate");
    // The scene has no root object named Crate, so "Crate/Lid" can match here because the path is
    // resolved inside the new instance.
    EXPECT_EQ(crate->GetComponent<Mover>()->anchor.Get(), crate->GetTransform().Find("Lid"));
    EXPECT_EQ(order.back(), "Mover:Crate");
    LogCapture log;
    // A name that would climb out of the template directory yields null and a log entry, not an
    // exception.
    EXPECT_EQ(SceneLoader::Instantiate(*engine, "../escape", nullptr), nullptr);
    EXPECT_TRUE(log.Contains("not a plain file name"));
}

// The first text is placed between the brackets of the scene's "objects" array. The second holds
// message fragments separated by '|', so a fragment cannot itself contain that character.
struct BrokenCase {
    const char* objects;
    const char* expected;  // every part must appear in the message
};

class BrokenSceneTest : public SceneLoaderTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenSceneTest, FailsNamingFileObjectAndField) {
    Write("scenes/Main.json", std::string(R"({"objects": [)") + GetParam().objects + "]}");
    LogCapture log;
    EXPECT_FALSE(engine->LoadScene("Main"));
    // A failed load must not leave a half-built scene behind.
    EXPECT_TRUE(engine->LoadedScenes().empty());
    ASSERT_FALSE(log.Lines().empty());
    const std::string& message = log.Lines().back().text;
    EXPECT_NE(message.find("Main.json"), std::string::npos) << message;
    std::string expected = GetParam().expected;
    std::size_t start = 0;
    // Splits at '|': for "object 'A'|speed" the first separator is at 10, giving "object 'A'",
    // then start becomes 11. No further separator is found, and substr cuts the oversized length
    // at the end of the string, giving "speed" before the break.
    while (start < expected.size()) {
        const std::size_t end = expected.find('|', start);
        const std::string part = expected.substr(start, end - start);
        EXPECT_NE(message.find(part), std::string::npos) << "missing '" << part << "' in: " << message;
        if (end == std::string::npos) break;
        start = end + 1;
    }
}

// Each case breaks one thing in otherwise valid JSON. The nested object B expects the full path
// 'A/B', and the list case expects the element index: A exists there but carries a Loader, so
// movers[0] finds no Mover.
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

// --- templates ---------------------------------------------------------------------------------

std::vector<std::string> Paths(const std::vector<GameObject*>& objects) {
    std::vector<std::string> paths;
    for (const GameObject* object : objects) paths.push_back(object->Path());
    return paths;
}

// A fragment, not a document: it starts with the key "Cart" and is spliced into a scene's
// "templates" object. The two Movers have different speeds, 2 and 3, so tests can see which one an
// override or an indexed reference reached.
constexpr const char* kCartTemplate = R"("Cart": {
    "tag": "Vehicle", "layer": 2,
    "transform": {"position": {"x": 1.0, "y": 2.0, "z": 3.0}, "scale": {"x": 2.0, "y": 2.0, "z": 2.0}},
    "components": [{"type": "Mover", "fields": {"speed": 2.0, "anchor": {"ref": "Cart/Wheel"}}},
                   {"type": "Mover", "fields": {"speed": 3.0}}],
    "children": [{"name": "Wheel", "children": [{"name": "Hub"}]}]})";

TEST_F(SceneLoaderTest, InstancesTakeEachKindOfOverride) {
    // The scene uses the same template twice, once untouched and once with overrides of each sort.
    // The untouched copy shows that changes to one instance do not leak into the template or its
    // other instances.
    Write("scenes/Main.json", std::string(R"({"templates": {)") + kCartTemplate + R"(},
        "objects": [
            {"name": "Systems", "components": [{"type": "Loader", "fields": {
                "movers": [{"ref": "World/Fast", "index": 1}]}}]},
            {"name": "World", "children": [
                {"instance": "Cart"},
                {"instance": "Cart", "name": "Fast", "active": false, "tag": "Racer", "layer": 4,
                 "transform": {"position": {"y": 5.0}, "rotation": {"y": 90.0}},
                 "set": {"Mover": {"speed": 9.5, "target": {"ref": "World/Cart"}},
                         "Mover[1]": {"tuning": {"asset": "Fast"}}},
                 "edit": {"Wheel": {"tag": "Round", "children": [{"name": "Spoke"}]},
                          "Wheel/Hub": {"active": false, "transform": {"position": {"z": 0.5}}}},
                 "children": [{"name": "Flag"}]}
            ]}
        ]})");
    ASSERT_TRUE(engine->LoadScene("Main"));

    GameObject* plain = engine->Find("World/Cart");
    ASSERT_NE(plain, nullptr);
    // No name is given for this instance, so it took the template's name, Cart, and keeps the
    // template's values throughout.
    EXPECT_EQ(plain->tag, "Vehicle");
    EXPECT_EQ(plain->layer, 2);
    EXPECT_EQ(plain->GetTransform().LocalPosition(), Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(plain->GetComponents<Mover>().at(0)->speed, 2.0f);
    EXPECT_EQ(plain->GetComponent<Mover>()->anchor.Get(), plain->GetTransform().Find("Wheel"));

    GameObject* fast = engine->Find("World/Fast");
    ASSERT_NE(fast, nullptr);
    EXPECT_FALSE(fast->ActiveSelf());
    EXPECT_EQ(fast->tag, "Racer");
    EXPECT_EQ(fast->layer, 4);
    // Each axis the instance leaves out keeps the template's value; the scale is untouched.
    EXPECT_EQ(fast->GetTransform().LocalPosition(), Vector3(1.0f, 5.0f, 3.0f));
    // The template has no rotation, so the instance's y of 90 is the whole turn and forward points
    // along +x.
    EXPECT_NEAR(fast->GetTransform().Forward().x, 1.0f, 1e-5f);
    EXPECT_EQ(fast->GetTransform().LocalScale(), Vector3(2.0f));
    const std::vector<Mover*> movers = fast->GetComponents<Mover>();
    ASSERT_EQ(movers.size(), 2u);
    EXPECT_EQ(movers[0]->speed, 9.5f);
    EXPECT_EQ(movers[0]->target.Get(), plain);  // written in the scene: a scene path
    EXPECT_EQ(movers[0]->anchor.Get(), fast->GetTransform().Find("Wheel"));  // the template's own
    // The "Mover[1]" entry sets tuning alone, so the template's speed of 3 survives; a plain
    // "Mover" entry means the first one.
    EXPECT_EQ(movers[1]->speed, 3.0f);
    ASSERT_TRUE(movers[1]->tuning);
    EXPECT_EQ(movers[1]->tuning->speed, 9.5f);
    // "index": 1 in the reference picks the second Mover on the object. It resolves even though
    // Fast is inactive.
    EXPECT_EQ(engine->FindObjectOfType<Loader>()->movers.at(0).Get(), movers[1]);

    const GameObject& wheel = fast->GetTransform().Find("Wheel")->GetGameObject();
    EXPECT_EQ(wheel.tag, "Round");
    const GameObject& hub = fast->GetTransform().Find("Wheel/Hub")->GetGameObject();
    EXPECT_FALSE(hub.ActiveSelf());
    // Hub has no transform in the template, so the axes the edit leaves out stay at zero.
    EXPECT_EQ(hub.GetTransform().LocalPosition(), Vector3(0.0f, 0.0f, 0.5f));
    // Objects are made parents first and siblings in order, whichever entry added them: the order
    // look-ups by type and the on-creation steps follow.
    EXPECT_EQ(Paths(engine->ActiveScene().AllObjects()),
              (std::vector<std::string>{
                  "Systems", "World", "World/Cart", "World/Cart/Wheel", "World/Cart/Wheel/Hub", "World/Fast",
                  "World/Fast/Wheel", "World/Fast/Wheel/Hub", "World/Fast/Wheel/Spoke", "World/Fast/Flag"}));
}

// Stacks templates on one another: Yard is an instance of the file template Crate and contains two
// instances of Post. A reference written in a template starts with that template's name and has to
// find the object in its own instance, whatever the instance is called.
TEST_F(SceneLoaderTest, NestedTemplatesAndTemplateFilesResolveTheirReferencesInTheirOwnInstance) {
    // Crate (a template file) has a Lid and points its Mover's anchor at it.
    Write("templates/Stack.json", R"({"children": [
        {"instance": "Crate", "name": "Bottom"},
        {"instance": "Crate", "name": "Top", "transform": {"position": {"y": 1.0}}}]})");
    Write("scenes/Main.json", R"({
        "templates": {
            "Post": {"components": [{"type": "Mover", "fields": {
                         "target": {"ref": "Post"}, "anchor": {"ref": "Post/Cap"}}}],
                     "children": [{"name": "Cap"}]},
            "Yard": {"instance": "Crate", "set": {"Mover": {"target": {"ref": "Yard/Lid"}}},
                     "children": [{"instance": "Post"}, {"instance": "Post", "name": "Gate"}]}
        },
        "objects": [{"instance": "Yard", "name": "East"}, {"instance": "Yard"}]
    })");
    ASSERT_TRUE(engine->LoadScene("Main"));
    // Yard is instanced under a new name and under its own, so a lookup that used the instance's
    // name, or the first match in the scene, would fail for one of them.
    for (const char* yardName : {"East", "Yard"}) {
        SCOPED_TRACE(yardName);
        GameObject* yard = engine->Find(yardName);
        ASSERT_NE(yard, nullptr);
        const Mover* mover = yard->GetComponent<Mover>();
        ASSERT_NE(mover, nullptr);
        // Two levels meet in this Mover: anchor was written in Crate as "Crate/Lid", target in
        // Yard as "Yard/Lid". Both must end at the Lid of this yard.
        EXPECT_EQ(mover->anchor.Get(), yard->GetTransform().Find("Lid"));
        EXPECT_EQ(mover->target.Get(), &yard->GetTransform().Find("Lid")->GetGameObject());
        for (const char* postName : {"Post", "Gate"}) {
            const GameObject& post = yard->GetTransform().Find(postName)->GetGameObject();
            // Post and Gate share a template, so "Post" must mean the instance's root even where
            // that root is named Gate.
            EXPECT_EQ(post.GetComponent<Mover>()->target.Get(), &post);
            EXPECT_EQ(post.GetComponent<Mover>()->anchor.Get(), post.GetTransform().Find("Cap"));
        }
    }

    GameObject* stack = SceneLoader::Instantiate(*engine, "Stack", nullptr);
    ASSERT_NE(stack, nullptr);
    // Stack.json gives no name, so the object takes the file's.
    EXPECT_EQ(stack->name, "Stack");
    const Transform* top = stack->GetTransform().Find("Top");
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->LocalPosition().y, 1.0f);
    EXPECT_EQ(top->GetGameObject().GetComponent<Mover>()->anchor.Get(), top->Find("Lid"));
    // Bottom and Top each wake a Mover in sibling order, which leaves Top last.
    EXPECT_EQ(order.back(), "Mover:Top");
}

// Works as BrokenCase does, with an extra text that is placed inside the scene's "templates"
// object.
struct BrokenTemplateCase {
    const char* templates;
    const char* objects;
    const char* expected;  // every part must appear in the message
};

class BrokenTemplateTest : public SceneLoaderTest,
                           public ::testing::WithParamInterface<BrokenTemplateCase> {};

TEST_P(BrokenTemplateTest, FailsNamingFileObjectAndWhatIsWrong) {
    // The text stops inside the array, so the case that instances Broken meets a parse error in a
    // template file.
    Write("templates/Broken.json", R"({"name": "Broken", "children": [)");
    // The case's objects become children of World, which is why the expected paths begin with
    // 'World/'.
    Write("scenes/Main.json", std::string(R"({"templates": {)") + GetParam().templates + R"(},
        "objects": [{"name": "World", "children": [)" +
                                  GetParam().objects + "]}]}");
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

// Its Mover sets no fields, so a reference or field error in a case comes from what the case adds.
constexpr const char* kPost = R"("Post": {"components": [{"type": "Mover"}], "children": [{"name": "Cap"}]})";

// Two cases show the limits of reference paths. A "set" in the scene uses scene paths, so
// 'Post/Cap' fails where 'World/Post/Cap' exists; a reference inside a template cannot reach out
// of its instance, so 'World' fails in Bad. The cycle cases cover a loop through two templates and
// one hidden below plain children, where the message has to spell out the route or the object at
// which it closes.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenTemplateTest,
    ::testing::Values(
        BrokenTemplateCase{kPost, R"({"instance": "Pots", "name": "A"})",
                           "object 'World/A'|unknown template 'Pots'|Pots.json"},
        BrokenTemplateCase{kPost, R"({"instance": "Broken"})",
                           "object 'World/Broken'|Broken.json|parse error"},
        BrokenTemplateCase{R"("A": {"instance": "B"}, "B": {"instance": "A"})", R"({"instance": "A"})",
                           "object 'World/A'|cycle: template 'A' -> template 'B' -> template 'A'"},
        BrokenTemplateCase{R"("A": {"children": [{"name": "Inner", "children": [{"instance": "A"}]}]})",
                           R"({"instance": "A"})", "object 'World/A/Inner/A' in template 'A'|cycle"},
        BrokenTemplateCase{kPost, R"({"instance": "Post", "set": {"Wheel": {}}})",
                           "object 'World/Post'|component Wheel that the object does not have"},
        BrokenTemplateCase{kPost, R"({"instance": "Post", "set": {"Mover[1]": {"speed": 1.0}}})",
                           "object 'World/Post'|Mover[1]"},
        BrokenTemplateCase{kPost, R"({"instance": "Post", "name": "P", "set": {"Mover": {"sped": 1.0}}})",
                           "object 'World/P'|component Mover|sped|unknown field"},
        BrokenTemplateCase{kPost,
                           R"({"instance": "Post", "set": {"Mover": {"target": {"ref": "Post/Cap"}}}})",
                           "object 'World/Post'|target|no object at path 'Post/Cap'"},
        BrokenTemplateCase{
            R"("Bad": {"components": [{"type": "Mover", "fields": {"target": {"ref": "World"}}}]})",
            R"({"instance": "Bad", "name": "B"})",
            "object 'World/B' in template 'Bad'|target|no object at path 'World'"},
        BrokenTemplateCase{kPost, R"({"instance": "Post", "edit": {"Lid": {"active": false}}})",
                           "object 'World/Post'|edit 'Lid' names no object 'Lid'"},
        BrokenTemplateCase{kPost, R"({"instance": "Post", "edit": {"Cap": {"name": "Top"}}})",
                           "object 'World/Post/Cap'|'name'"},
        BrokenTemplateCase{kPost, R"({"instance": "Post", "colour": "red"})", "object 'World/Post'|'colour'"},
        BrokenTemplateCase{kPost, R"({"instance": "Post", "components": []})",
                           "object 'World/Post'|'components'"}));

TEST_F(SceneLoaderTest, ScenesTemplatesAndAssetsAreReadAlikeAndABrokenOneIsNamed) {
    // The scene reaches a template file and a configuration asset; each file is broken in turn.
    const std::string scene =
        R"({"objects": [{"instance": "Crate", "set": {"Mover": {"tuning": {"asset": "Fast"}}}}]})";
    // Equal to the fixture's Fast.json, kept here so the file can be restored after a case has
    // damaged it.
    const std::string asset = R"({"type": "Tuning", "fields": {"speed": 9.5}})";
    struct Case {
        const char* file;
        bool tooLong;  // else its text stops short
    };
    for (const Case& c : {Case{"scenes/Main.json", false}, Case{"templates/Crate.json", false},
                          Case{"config/Fast.json", false}, Case{"scenes/Main.json", true},
                          Case{"templates/Crate.json", true}, Case{"config/Fast.json", true}}) {
        SCOPED_TRACE(std::string(c.file) + (c.tooLong ? " too long" : " cut short"));
        // All three files are rewritten on each pass, since the previous pass left one of them
        // broken and the load would otherwise stop at the wrong file.
        Write("scenes/Main.json", scene);
        Write("templates/Crate.json", kCrate);
        Write("config/Fast.json", asset);
        if (c.tooLong) {
            // Sparse: the size is all the reader needs to refuse it.
            std::filesystem::resize_file(root / c.file, kMaxDataFileBytes + 1);
        } else {
            Write(c.file, "{\"name\": ");
        }
        engine = MakeEngine();
        LogCapture log;
        EXPECT_FALSE(engine->LoadScene("Main"));
        ASSERT_FALSE(log.Lines().empty());
        const std::string expected = std::filesystem::path(c.file).filename().string() + ": " +
                                     (c.tooLong ? std::to_string(kMaxDataFileBytes + 1) + " bytes, more than"
                                                : "parse error at line 1");
        EXPECT_NE(log.Lines().back().text.find(expected), std::string::npos) << log.Lines().back().text;
    }
}

// Writes a scene with its templates expanded, loads that text and writes it again. Equal texts
// show that the plain form loses nothing the writer can express.
TEST_F(SceneLoaderTest, APlainWrittenSceneLoadsBackToTheSameText) {
    Write("scenes/Main.json", std::string(R"({"templates": {)") + kCartTemplate + R"(},
        "objects": [
            {"name": "Systems", "components": [{"type": "Loader", "fields": {"movers": [{"ref": "World/Fast", "index": 1}]}}]},
            {"name": "World", "children": [{"instance": "Cart", "name": "Fast", "transform": {"rotation": {"y": 30.0}},
                "set": {"Mover": {"tuning": {"asset": "Fast"}, "spawn": {"template": "Crate"}}}}]}
        ]})");
    std::string first;
    std::string error;
    ASSERT_TRUE(SceneWriter::PlainSceneFileText(*engine, root / "scenes" / "Main.json", first, error))
        << error;
    // Instances have been replaced by ordinary objects, so the word must be gone from the text.
    EXPECT_EQ(first.find("instance"), std::string::npos) << first;
    // References change form when templates are expanded: the anchor written as "Cart/Wheel" has
    // to come out as the scene path "World/Fast/Wheel". Assets and template names stay as names.
    for (const char* written :
         {R"({"ref": "World/Fast", "index": 1})", R"("anchor": {"ref": "World/Fast/Wheel"})",
          R"("tuning": {"asset": "Fast"})", R"("spawn": {"template": "Crate"})"}) {
        EXPECT_NE(first.find(written), std::string::npos) << written << " in\n" << first;
    }
    Write("scenes/Plain.json", first);
    std::string second;
    // A second engine is used so nothing loaded in the first round can stand in for what
    // Plain.json says. The temporary lives until the call has returned.
    ASSERT_TRUE(SceneWriter::PlainSceneFileText(*MakeEngine(), root / "scenes" / "Plain.json", second, error))
        << error;
    EXPECT_EQ(second, first);
}

TEST_F(SceneLoaderTest, AdditiveLoadsUnloadsAndObjectsKeptAcrossLoads) {
    Write("scenes/Main.json", kMainScene);
    Write("scenes/Extra.json", R"({"objects": [{"name": "Bench", "components": [{"type": "Mover"}]}]})");
    ASSERT_TRUE(engine->LoadScene("Main"));
    GameObject& keeper = engine->CreateGameObject("Keeper");
    engine->DontDestroyOnLoad(keeper);
    // A Ref tests false once its object is destroyed, so it can be checked after the reload where
    // a raw pointer could not.
    Ref<GameObject> keeperRef(&keeper);
    // Heard once the scene's objects are awake, with the mode it was loaded in.
    std::vector<std::string> loaded;
    // The handler writes to loaded by reference; loaded is declared first and therefore outlives
    // the subscription. Main was loaded before this point, so its first load is not in the list.
    Subscription heard = SceneEvents::sceneLoaded.Subscribe([&](Scene& scene, LoadSceneMode mode) {
        const bool benchAwake = scene.Find("Bench") != nullptr;
        // Encodes name, mode and whether Bench was found: an additive load of Extra gives "Extra+
        // bench", a plain load of Main gives "Main".
        loaded.push_back(scene.Name() + (mode == LoadSceneMode::Additive ? "+" : "") +
                         (benchAwake ? " bench" : ""));
    });

    // The asynchronous calls do their work in the next Frame, so isDone is false until one has
    // run. The unload below follows the same pattern.
    auto load = engine->LoadSceneAsync("Extra", LoadSceneMode::Additive);
    EXPECT_FALSE(load->isDone);
    engine->Frame(0.02f);
    EXPECT_TRUE(load->isDone);
    EXPECT_EQ(loaded, std::vector<std::string>{"Extra+ bench"});
    EXPECT_NE(engine->Find("Bench"), nullptr);
    EXPECT_NE(engine->Find("World/Cart"), nullptr);
    // An additive load leaves the active scene as it was.
    EXPECT_EQ(engine->ActiveScene().Name(), "Main");

    // The extra scene made active, then unloaded: the main scene takes over again.
    engine->SetActiveScene(*engine->GetSceneByName("Extra"));
    auto unload = engine->UnloadSceneAsync("Extra");
    engine->Frame(0.02f);
    EXPECT_TRUE(unload->isDone);
    EXPECT_EQ(engine->Find("Bench"), nullptr);
    EXPECT_EQ(engine->ActiveScene().Name(), "Main");

    // The reload destroys the old Cart and builds another at the same path, so this Ref goes empty
    // while Find succeeds.
    Ref<GameObject> cart(engine->Find("World/Cart"));
    ASSERT_TRUE(engine->LoadScene(0));  // reload replaces the scene, the kept object stays
    EXPECT_FALSE(cart);
    EXPECT_NE(engine->Find("World/Cart"), nullptr);
    EXPECT_TRUE(keeperRef);
    // Extra has been unloaded by now, so the second entry beside Main is not Extra.
    EXPECT_EQ(engine->LoadedScenes().size(), 2u);
    EXPECT_EQ(loaded.back(), "Main");
}

}  // namespace
}  // namespace nw
