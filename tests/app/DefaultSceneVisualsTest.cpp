/*
 * Checks how the default scene looks and that the look stays apart from the play. The fixture
 * loads the real assets into a session and measures framing, bodies, colours, crates and broken
 * markers through the main camera and the object tree. A separate test strips the look from a copy
 * of the scene, plays both versions and compares their final state. The last tests build small
 * rigs by hand to follow a load visual as a load changes holder, and to see what it reports when
 * wired wrongly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <glm/trigonometric.hpp>
#include <nlohmann/json.hpp>

#include "GameSession.h"
#include "areas/Area.h"
#include "core/GameTypes.h"
#include "core/base/ConsumableManager.h"
#include "platform/Camera.h"
#include "platform/CanvasGroup.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Layers.h"
#include "platform/LogCapture.h"
#include "platform/Material.h"
#include "platform/Renderer.h"
#include "platform/SceneWriter.h"
#include "production/CarriedLoadVisual.h"
#include "production/DragWorker.h"
#include "production/Facility.h"
#include "production/Resource.h"
#include "production/StorageFacility.h"
#include "production/WorkSpot.h"
#include "production/Worker.h"
#include "support/DormantScene.h"
#include "support/TempDirectory.h"

namespace nw {
namespace {

// Set on the camera by the fixture, as no window gives it a size. The framing checks hold for this
// portrait shape only.
constexpr int kScreenWidth = 540;
constexpr int kScreenHeight = 960;

// NW_SOURCE_DIR is a macro set by the build, so the tests read the assets of the source tree from
// whatever directory they are run in.
std::filesystem::path SourceAssets() {
    return std::filesystem::path(NW_SOURCE_DIR) / "assets";
}

// Data and asset folders are separate arguments so that the same game can be played from altered
// assets, each run with its own save.
SessionOptions Options(const std::filesystem::path& data, const std::filesystem::path& assets) {
    SessionOptions options;
    options.dataDirectory = data;
    options.assetDirectory = assets;
    options.logToStderr = false;
    return options;
}

// Gives an empty list when the area or its component is missing. A loop over that list would then
// check nothing and pass, so each test also asserts that it found something.
std::vector<Facility*> Area0Facilities(Engine& engine) {
    std::vector<Facility*> found;
    GameObject* area = engine.Find("Areas/Area0");
    const Area* facilities = area != nullptr ? area->GetComponent<Area>() : nullptr;
    if (facilities == nullptr) return found;
    for (const Ref<Facility>& facility : facilities->facilities) {
        if (Facility* f = facility.Get()) found.push_back(f);
    }
    return found;
}

std::vector<Vector3> Corners(const RenderBounds& bounds) {
    std::vector<Vector3> corners;
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i choose between min and max on x, y and z. For i = 5, binary 101,
        // the corner is max x, min y, max z.
        corners.emplace_back((i & 1) ? bounds.max.x : bounds.min.x, (i & 2) ? bounds.max.y : bounds.min.y,
                             (i & 4) ? bounds.max.z : bounds.min.z);
    }
    return corners;
}

class DefaultSceneVisualsTest : public ::testing::Test {
protected:
    void SetUp() override {
        session = std::make_unique<GameSession>(Options(temp.Path() / "data", SourceAssets()));
        ASSERT_TRUE(session->Start());
        camera = Camera::Main(session->GetEngine());
        ASSERT_NE(camera, nullptr) << "the default scene has no main camera";
        // Must come before any projection, since screen points depend on the pixel size.
        camera->pixelWidth = kScreenWidth;
        camera->pixelHeight = kScreenHeight;
    }

    Engine& GetEngine() { return session->GetEngine(); }

    test::TempDirectory temp;
    std::unique_ptr<GameSession> session;
    Camera* camera = nullptr;
};

TEST_F(DefaultSceneVisualsTest, MainCameraLooksDownAtTheWholeFirstChainOnAPortraitScreen) {
    // The forward vector has length one, so its y is minus the sine of the downward pitch: y =
    // -0.7071 gives 45 degrees. The limits are 45 and 60 degrees with a tenth of slack for
    // rounding.
    const float pitch = glm::degrees(std::asin(-camera->GetTransform().Forward().y));
    EXPECT_GE(pitch, 44.9f);
    EXPECT_LE(pitch, 60.1f);

    // The screen edges count as inside. Depth is checked as well, because a point behind the
    // camera or past the far plane can still have x and y within the screen.
    const auto onScreen = [this](Vector3 world) {
        const Vector3 screen = camera->WorldToScreenPoint(world);
        return screen.x >= 0.0f && screen.x <= kScreenWidth && screen.y >= 0.0f &&
               screen.y <= kScreenHeight && screen.z > camera->nearClipPlane &&
               screen.z < camera->farClipPlane;
    };
    const std::vector<Facility*> facilities = Area0Facilities(GetEngine());
    ASSERT_FALSE(facilities.empty());
    // Every shape of a facility counts, spots still locked included: buying one must not leave the view.
    struct Rect {
        std::string name;
        float left, bottom, right, top;
    };
    std::vector<Rect> pads;
    for (Facility* facility : facilities) {
        const GameObject& object = facility->GetGameObject();
        EXPECT_TRUE(onScreen(facility->GetTransform().Position())) << object.name;
        // The argument true takes in inactive children, which is how the shapes of locked spots
        // are covered.
        const auto renderers = object.GetComponentsInChildren<MeshRenderer>(true);
        EXPECT_FALSE(renderers.empty()) << object.name << " draws nothing";
        for (const MeshRenderer* renderer : renderers) {
            for (Vector3 corner : Corners(renderer->Bounds()))
                EXPECT_TRUE(onScreen(corner)) << renderer->GetGameObject().Path() << " leaves the screen";
        }
        const Transform* pad = facility->GetTransform().Find("Pad");
        ASSERT_NE(pad, nullptr) << object.name;
        // The rectangle starts inside out, so the first corner sets all four sides and the others
        // can only widen it.
        Rect rect{object.name, 1e9f, 1e9f, -1e9f, -1e9f};
        for (Vector3 corner : Corners(pad->GetGameObject().GetComponent<MeshRenderer>()->Bounds())) {
            const Vector3 screen = camera->WorldToScreenPoint(corner);
            rect.left = std::min(rect.left, screen.x);
            rect.right = std::max(rect.right, screen.x);
            rect.bottom = std::min(rect.bottom, screen.y);
            rect.top = std::max(rect.top, screen.y);
        }
        pads.push_back(rect);
    }
    // Facilities read as separate places: no two yards share a pixel.
    for (std::size_t i = 0; i < pads.size(); ++i) {
        // Starting at i + 1 compares each pair once and never a pad with itself.
        for (std::size_t j = i + 1; j < pads.size(); ++j) {
            const Rect& a = pads[i];
            const Rect& b = pads[j];
            // Two rectangles are apart when a gap separates them on at least one axis. The
            // comparison is strict: with a.right and b.left both at 200 they touch, which counts
            // as overlapping.
            const bool apart = a.right < b.left || b.right < a.left || a.top < b.bottom || b.top < a.bottom;
            EXPECT_TRUE(apart) << a.name << " and " << b.name << " overlap on screen";
        }
    }
}

TEST_F(DefaultSceneVisualsTest, EveryWorkerOfTheFirstAreaHasABodyAndEveryShapeIsDrawnInColour) {
    int workers = 0;
    for (Facility* facility : Area0Facilities(GetEngine())) {
        for (const Ref<WorkSpot>& spot : facility->workSpots) {
            const Worker* worker = spot ? spot->worker.Get() : nullptr;
            // A spot may have no worker; the count after the loops makes sure that not all of them
            // were skipped.
            if (worker == nullptr) continue;
            ++workers;
            const GameObject& object = worker->GetGameObject();
            const Transform* body = object.GetTransform().Find("Look/Body");
            ASSERT_NE(body, nullptr) << object.Path();
            const auto* renderer = body->GetGameObject().GetComponent<MeshRenderer>();
            ASSERT_NE(renderer, nullptr) << object.Path();
            EXPECT_EQ(renderer->mesh, PrimitiveMesh::Capsule) << object.Path();
        }
    }
    EXPECT_GT(workers, 0);

    // A shape without a colour or off the camera's layers would be drawn white or not at all.
    int shapes = 0;
    for (GameObject* root : GetEngine().ActiveScene().RootObjects()) {
        for (const MeshRenderer* renderer : root->GetComponentsInChildren<MeshRenderer>(true)) {
            ++shapes;
            const std::string path = renderer->GetGameObject().Path();
            const std::shared_ptr<Material> material = renderer->SharedMaterial();
            // This has to stop the test, as the lines below use the material.
            ASSERT_TRUE(material) << path;
            EXPECT_TRUE(material->HasProperty(Material::kBaseColor)) << path;
            EXPECT_GT(material->GetColor().a, 0.0f) << path;
            // The crypt is drawn only while it is the floor on show.
            if (renderer->RenderLayer() == LayerFromName("Floor0")) continue;
            // The mask has one bit per layer, so a shape on layer 3 is drawn only if the bit of
            // value 8 is set.
            EXPECT_NE(camera->cullingMask & (1 << renderer->RenderLayer()), 0) << path;
        }
    }
    // The bodies are shapes too, so a larger count shows that more than the workers is drawn.
    EXPECT_GT(shapes, workers);
}

TEST_F(DefaultSceneVisualsTest, WorkersShowTheirOwnCrateOnlyWhileCarrying) {
    // A minute of play spreads the workers over their states, so that the checks below meet both
    // shown and hidden crates.
    session->Play(60.0);
    const std::vector<CarriedLoadVisual*> visuals = GetEngine().FindObjectsOfType<CarriedLoadVisual>();
    ASSERT_FALSE(visuals.empty());
    const auto crateOf = [](const Worker& worker) {
        const Transform* crate = worker.GetTransform().Find("Load/Crate");
        return crate != nullptr ? &crate->GetGameObject() : nullptr;
    };
    // Work on its way to the next step shows, whether or not a resource record travels with it.
    const auto shouldShow = [](const Worker& worker) {
        const Worker::WorkerState state = worker.CurrentState();
        return worker.CarriedResource() != nullptr || state == Worker::WorkerState::WalkingToFacility ||
               state == Worker::WorkerState::WalkingLine || state == Worker::WorkerState::IdleLine ||
               state == Worker::WorkerState::DeliverToSpot;
    };
    std::vector<Worker*> working;
    int shownCrates = 0;
    Worker* atHome = nullptr;  // not walking, so it cannot hand the load on within the next frame
    for (Facility* facility : Area0Facilities(GetEngine())) {
        for (const Ref<WorkSpot>& spot : facility->workSpots) {
            Worker* worker = spot ? spot->worker.Get() : nullptr;
            // Workers that are inactive themselves or under an inactive parent are left out, as
            // the crate check is meant for workers in play.
            if (worker == nullptr || !worker->GetGameObject().ActiveInHierarchy()) continue;
            working.push_back(worker);
            const Worker::WorkerState state = worker->CurrentState();
            if (state == Worker::WorkerState::Working || state == Worker::WorkerState::Idle) atHome = worker;
            const GameObject* crate = crateOf(*worker);
            ASSERT_NE(crate, nullptr) << worker->GetGameObject().Path();
            EXPECT_EQ(crate->ActiveSelf(), shouldShow(*worker)) << worker->GetGameObject().Path();
            shownCrates += crate->ActiveSelf() ? 1 : 0;
        }
    }
    ASSERT_GE(working.size(), 2u);
    EXPECT_GT(shownCrates, 0) << "a busy chain has work on its way";
    ASSERT_NE(atHome, nullptr);

    // Each crate answers to its own worker: handing one worker at home a load shows its crate.
    Worker& carrier = *atHome;
    // With no resource and a state at home the crate is hidden, so its appearance after the next
    // frame can come only from the Carry call.
    ASSERT_FALSE(carrier.CarriedResource());
    carrier.Carry(std::make_shared<Resource>());
    // The visual follows its worker as frames pass, so one frame has to run between the change and
    // the check.
    GetEngine().Frame(1.0f / 60.0f);
    EXPECT_TRUE(crateOf(carrier)->ActiveSelf());
    for (const Worker* worker : working) {
        // The frame may have moved other workers on to a new state, so each crate is compared with
        // the rule as it stands now and not with its earlier value.
        EXPECT_EQ(crateOf(*worker)->ActiveSelf(), shouldShow(*worker)) << worker->GetGameObject().Path();
    }
}

TEST_F(DefaultSceneVisualsTest, ABrokenSpotShowsItsMarkerAndATapOnItFixesIt) {
    WorkSpot* broken = nullptr;
    // Plays a minute at a time and stops after the first one that ends with a broken spot. The
    // limit of 20 turns a chain that never breaks into a failure instead of an endless loop.
    for (int minute = 0; minute < 20 && broken == nullptr; ++minute) {
        session->Play(60.0);
        for (Facility* facility : Area0Facilities(GetEngine())) {
            for (const Ref<WorkSpot>& spot : facility->workSpots) {
                if (spot && spot->Is_Broken()) broken = spot.Get();
            }
        }
    }
    ASSERT_NE(broken, nullptr) << "no machine broke in 20 minutes";
    const GameObject* marker = broken->GetTransform().Find("BrokenMarker") != nullptr
                                   ? &broken->GetTransform().Find("BrokenMarker")->GetGameObject()
                                   : nullptr;
    ASSERT_NE(marker, nullptr);
    // Half a second for the marker to reach full opacity, and the same again after the tap for it
    // to vanish.
    session->Play(0.5);
    EXPECT_FLOAT_EQ(marker->GetComponent<CanvasGroup>()->alpha, 1.0f);

    // A finger on the spot, as the window feeds a click there.
    const Collider* collider = broken->GetGameObject().GetComponent<Collider>();
    ASSERT_NE(collider, nullptr);
    // Aims half a unit above the spot's origin, so the finger meets its body and not the ground at
    // its foot.
    const Vector2 onScreen(Camera::Main(GetEngine())
                               ->WorldToScreenPoint(broken->GetTransform().Position() + Vector3(0, 0.5f, 0)));
    Input& input = GetEngine().System<Input>();
    input.PressTouch(0, onScreen);
    // The touch lasts one frame, so press and release are seen separately, as a short tap.
    session->Frame(1.0f / 60.0f);
    input.ReleaseTouch(0, onScreen);
    session->Play(0.5);
    EXPECT_FALSE(broken->Is_Broken());
    EXPECT_FLOAT_EQ(marker->GetComponent<CanvasGroup>()->alpha, 0.0f);
}

// The default scene as it loads, templates expanded and every field written, so the look can be cut
// out object by object.
nlohmann::ordered_json PlainDefaultScene() {
    Engine::Options options;
    options.assetDirectory = SourceAssets();
    Engine engine(std::move(options));
    // The scene names its components by type, so the types have to be registered before the engine
    // can read it.
    RegisterGameTypes(engine.Types());
    std::string text;
    std::string error;
    // An EXPECT, because a fatal assertion cannot be used in a function that returns a value. If
    // the text stays empty, the parse below throws and the test ends there.
    EXPECT_TRUE(SceneWriter::PlainSceneFileText(engine, SourceAssets() / "scenes" / "Game.json", text, error))
        << error;
    return nlohmann::ordered_json::parse(text);
}

// The look must never change the game: the default scene and the same scene stripped of every shape,
// camera and load visual play the same minutes to the same state.
TEST(DefaultSceneLookTest, StrippingTheLookLeavesThePlayUnchanged) {
    test::TempDirectory temp;
    const std::filesystem::path bare = temp.Path() / "bare-assets";
    // Works on a full copy, so that rewriting the scene leaves the source assets untouched.
    std::filesystem::copy(SourceAssets(), bare, std::filesystem::copy_options::recursive);
    const std::filesystem::path scenePath = bare / "scenes" / "Game.json";
    nlohmann::ordered_json scene = PlainDefaultScene();

    int stripped = 0;
    // Stands in for a missing component list in the loop further down, which binds by reference.
    // Indexing the object instead would add an empty list to the scene.
    nlohmann::ordered_json noComponents = nlohmann::ordered_json::array();
    // True when the object and all below it carry only the look, and something of it.
    std::function<bool(const nlohmann::ordered_json&, bool&)> onlyLook =
        [&](const nlohmann::ordered_json& object, bool& anyLook) {
            for (const auto& component : object.value("components", nlohmann::ordered_json::array())) {
                const std::string type = component.at("type");
                static const std::set<std::string> look{"MeshRenderer",  "Camera",      "CarriedLoadVisual",
                                                        "BrokenMachine", "CanvasGroup", "Canvas",
                                                        "RectTransform", "Image",       "TextLabel"};
                // One component outside the list settles it for the whole subtree: whatever holds
                // game logic stays, along with everything above it.
                if (!look.contains(type)) return false;
                anyLook = true;
            }
            for (const auto& child : object.value("children", nlohmann::ordered_json::array())) {
                if (!onlyLook(child, anyLook)) return false;
            }
            return true;
        };
    // Rebuilds the list with the objects that stay. A worker is kept for its own component, and so
    // is a bare "Look" child without components, while the "Body" below it, which has only a
    // renderer, goes.
    std::function<void(nlohmann::ordered_json&)> strip = [&](nlohmann::ordered_json& objects) {
        nlohmann::ordered_json kept = nlohmann::ordered_json::array();
        for (auto& object : objects) {
            bool anyLook = false;
            // An object without components of its own is a place (a storage's socket): it stays, and
            // only the look below it goes.
            const bool ownLook = !object.value("components", nlohmann::ordered_json::array()).empty();
            if (ownLook && onlyLook(object, anyLook) && anyLook) {
                ++stripped;
                continue;
            }
            // Only objects that stay are searched further; a dropped one takes all its children
            // with it. An object mixing logic and look keeps both.
            if (object.contains("children")) strip(object["children"]);
            kept.push_back(std::move(object));
        }
        objects = std::move(kept);
    };
    strip(scene["objects"]);
    // If nothing had been cut, the comparison at the end would set the scene against itself.
    ASSERT_GT(stripped, 0);

    // What pointed at the look (a spot's broken marker and clock, the display's labels) now points at
    // nothing: those fields go, as a scene without that look would leave them empty.
    std::set<std::string> paths;
    // Collects the paths of what is left, joined by slashes as in "Areas/Area0/PyramidSite", the
    // form in which references name their targets. It has to run after the strip, or no reference
    // would seem to dangle.
    std::function<void(const nlohmann::ordered_json&, const std::string&)> collect =
        [&](const nlohmann::ordered_json& objects, const std::string& parent) {
            for (const auto& object : objects) {
                const std::string path =
                    parent.empty() ? object.value("name", "") : parent + "/" + object.value("name", "");
                paths.insert(path);
                if (object.contains("children")) collect(object["children"], path);
            }
        };
    collect(scene["objects"], "");
    const auto danglingRef = [&](const nlohmann::ordered_json& value) {
        return value.is_object() && value.contains("ref") && value["ref"].is_string() &&
               !paths.contains(value["ref"].get<std::string>());
    };
    // A list that names a cut-out piece (a character's clothes) goes as a whole, and so does a record
    // that names one (a screen's animated part).
    const auto dangling = [&](const nlohmann::ordered_json& value) {
        // Looks one level into a list or record and no deeper. A reference object is excluded from
        // that search, as it has already been judged by its own path.
        return danglingRef(value) || ((value.is_array() || (value.is_object() && !value.contains("ref"))) &&
                                      std::any_of(value.begin(), value.end(), danglingRef));
    };
    std::function<void(nlohmann::ordered_json&)> unlink = [&](nlohmann::ordered_json& objects) {
        for (auto& object : objects) {
            for (auto& component : object.contains("components") ? object["components"] : noComponents) {
                if (!component.contains("fields")) continue;
                auto& fields = component["fields"];
                for (auto it = fields.begin(); it != fields.end();) {
                    // A list of shapes (garments, a storage's sockets) loses the entries that went.
                    if (it.value().is_array()) {
                        auto& list = it.value();
                        // Entries go before the field itself is judged. In a list naming A and B
                        // with B cut, B's entry is erased, the remaining list no longer dangles
                        // and the field stays with A alone.
                        for (auto entry = list.begin(); entry != list.end();)
                            entry = dangling(*entry) ? list.erase(entry) : std::next(entry);
                    }
                    // Erasing returns the next valid iterator, which is why the loop header has no
                    // increment.
                    it = dangling(it.value()) ? fields.erase(it) : std::next(it);
                }
            }
            if (object.contains("children")) unlink(object["children"]);
        }
    };
    unlink(scene["objects"]);
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before a session reads it.
    std::ofstream(scenePath) << scene.dump(4);

    // Each run has its own data folder and its session ends on return, so the second run inherits
    // neither a save nor live objects from the first.
    const auto play = [&](const std::filesystem::path& assets, const std::string& dataName) {
        GameSession session(Options(temp.Path() / dataName, assets));
        EXPECT_TRUE(session.Start());
        session.Play(240.0);
        std::map<std::string, std::string> state;
        // Formatted without a precision, a number gets the shortest text that reads back as the
        // same value. Equal strings therefore mean exactly equal numbers, and even a tiny drift
        // shows.
        state["coins"] = fmt::format("{}", ConsumableManager::Instance()->silverCoin.value);
        state["report"] = session.Report();
        for (const Worker* worker : session.GetEngine().FindObjectsOfType<Worker>()) {
            const Vector3 p = worker->GetTransform().Position();
            state[worker->GetGameObject().Path()] =
                fmt::format("{} {} {} state {} point {}", p.x, p.y, p.z,
                            static_cast<int>(worker->CurrentState()), worker->CurrentWaypointIndex());
        }
        for (const LumberWorker* lumber : session.GetEngine().FindObjectsOfType<LumberWorker>()) {
            const Vector3 p = lumber->GetTransform().Position();
            state[lumber->GetGameObject().Path()] = fmt::format("{} {} {}", p.x, p.y, p.z);
        }
        for (const StorageFacility* storage : session.GetEngine().FindObjectsOfType<StorageFacility>())
            state[storage->GetGameObject().Path()] = fmt::format("stored {}", storage->Current_Amount());
        return state;
    };
    const auto dressed = play(SourceAssets(), "dressed");
    const auto plain = play(bare, "plain");
    // Guards against two runs that agree only because both found next to nothing.
    EXPECT_GE(dressed.size(), 9u);  // coins, report, four workers, a lumber worker, two storages
    // The maps must match in keys as well as in values, so a worker or storage present in only one
    // run also fails.
    EXPECT_EQ(dressed, plain);
}

// --- the load visual on its own ------------------------------------------------------------------

/// A spot with its stationed worker; each holds a load visual with a crate, shown at first so the
/// visual's first look is tested too.
struct LoadRig {
    Engine engine;
    WorkSpot* spot = nullptr;
    Worker* worker = nullptr;
    GameObject* spotCrate = nullptr;
    GameObject* workerCrate = nullptr;

    // Objects are created dormant, wired together and only then awakened, so that the components
    // start with their references already set. The frame at the end gives the visuals their first
    // chance to hide the crates.
    LoadRig() {
        engine.SetActiveScene(engine.CreateScene("Rig"));
        test::DormantScene built(engine);
        GameObject& spotObject = built.Dormant("Spot");
        spot = &spotObject.AddComponent<WorkSpot>();
        // The worker hangs below the spot, so its visual has two possible holders above it and
        // must choose the nearer one.
        GameObject& workerObject = built.Dormant("Worker", &spotObject);
        worker = &workerObject.AddComponent<Worker>();
        spot->worker = Ref<Worker>(worker);
        spotCrate = &Visual(built, spotObject);
        workerCrate = &Visual(built, workerObject);
        built.Awaken();
        engine.Frame(1.0f / 60.0f);
    }

    static GameObject& Visual(test::DormantScene& built, GameObject& holder) {
        // The visual sits on "Load" and switches "Crate" one level down. Hiding the crate thus
        // leaves the visual's own object active, able to show it again later.
        GameObject& load = built.Dormant("Load", &holder);
        GameObject& crate = built.Dormant("Crate", &load);
        load.AddComponent<CarriedLoadVisual>().load = Ref<GameObject>(&crate);
        return crate;
    }

    void Frame() { engine.Frame(1.0f / 60.0f); }
};

TEST(CarriedLoadVisualTest, CratesFollowTheNearestHolderAsALoadIsHandedOn) {
    LogCapture log;  // the rig's worker has no paths to walk, which it reports
    LoadRig rig;
    EXPECT_FALSE(rig.workerCrate->ActiveSelf());
    EXPECT_FALSE(rig.spotCrate->ActiveSelf());

    // Only the worker is given a load. The spot's crate must stay hidden although the worker is
    // among the spot's children.
    rig.worker->Carry(std::make_shared<Resource>());
    rig.Frame();
    EXPECT_TRUE(rig.workerCrate->ActiveSelf());
    EXPECT_FALSE(rig.spotCrate->ActiveSelf()) << "the spot's visual answered to the worker below it";

    // The target spot has to be set first, as reaching the delivery point hands the load to it.
    // One frame later the two crates have changed places.
    rig.worker->SpotToDeliver(rig.spot);
    rig.worker->OnDeliveryPoint();
    rig.Frame();
    EXPECT_FALSE(rig.workerCrate->ActiveSelf());
    EXPECT_TRUE(rig.spotCrate->ActiveSelf());

    // A spawned client waits hidden; its crate must be right when it shows again.
    rig.worker->GetGameObject().SetActive(false);
    rig.spot->OnDeliverSpotAvailable();
    rig.Frame();
    EXPECT_FALSE(rig.spotCrate->ActiveSelf());
    rig.worker->GetGameObject().SetActive(true);
    rig.Frame();
    EXPECT_TRUE(rig.workerCrate->ActiveSelf());
}

TEST(CarriedLoadVisualTest, MiswiredVisualsSayWhyAndKeepTheirOwnObject) {
    // The two flags choose the wiring fault, message is a part of the expected log line, and
    // crateShown is the crate's state after one frame. Crates start out shown, so true means that
    // the visual left it alone.
    struct Case {
        const char* name;
        bool underHolder;
        bool loadIsOwnObject;
        const char* message;
        bool crateShown;
    };
    // Without a holder to follow, the crate stays hidden; a visual pointed at itself touches nothing.
    for (const Case& c :
         {Case{"load is the visual's own object", true, true, "holds this visual", true},
          Case{"no worker or spot above", false, false, "has no worker or spot above it", false}}) {
        SCOPED_TRACE(c.name);
        // Created before the engine, so it also catches what is logged while the objects awaken.
        LogCapture log;
        Engine engine;
        engine.SetActiveScene(engine.CreateScene("Rig"));
        test::DormantScene built(engine);
        GameObject& holderObject = built.Dormant("Holder");
        // The holder object exists in both cases; only the component that would make it a holder
        // is left out in the second.
        if (c.underHolder) holderObject.AddComponent<WorkSpot>();
        GameObject& load = built.Dormant("Load", &holderObject);
        GameObject& crate = built.Dormant("Crate", &load);
        auto& visual = load.AddComponent<CarriedLoadVisual>();
        visual.load = Ref<GameObject>(c.loadIsOwnObject ? &load : &crate);
        built.Awaken();
        engine.Frame(1.0f / 60.0f);

        EXPECT_TRUE(log.Contains(c.message));
        // Holds in both cases: a visual that switched off its own object would stop being updated
        // and could not bring itself back.
        EXPECT_TRUE(load.ActiveSelf());
        EXPECT_EQ(crate.ActiveSelf(), c.crateShown);
    }
}

}  // namespace
}  // namespace nw
