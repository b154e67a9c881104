/*
 * Tests ray casts, body movement, trigger events and shape overlap, with the expected values
 * worked out by hand. The fixture owns an Engine and builds objects with colliders in it; a test
 * then either asks Physics directly or runs frames so that the fixed step moves bodies and reports
 * trigger pairs. TriggerLog records those reports as text, so order and repeats can be compared as
 * well. Destroyed objects need a further frame to go away, which is why loops over cases end with
 * a frame of zero length.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/PlatformTypes.h"
#include "platform/Rigidbody.h"
#include "platform/TypeRegistry.h"
#include "support/TempDirectory.h"

namespace nw {
namespace {

constexpr float kNear = 1e-4f;
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

void ExpectNear(Vector3 actual, Vector3 expected, const std::string& where) {
    EXPECT_NEAR(actual.x, expected.x, kNear) << where;
    EXPECT_NEAR(actual.y, expected.y, kNear) << where;
    EXPECT_NEAR(actual.z, expected.z, kNear) << where;
}

/// Writes down the trigger hooks its object hears, as "Enter:Other" / "Exit:Other".
class TriggerLog : public Component {
    NW_COMPONENT(TriggerLog)
public:
    // Names are stored as text, so an entry stays readable after the other object has been
    // destroyed.
    std::vector<std::string> events;
    void OnTriggerEnter(Collider& other) override { events.push_back("Enter:" + other.GetGameObject().name); }
    void OnTriggerExit(Collider& other) override { events.push_back("Exit:" + other.GetGameObject().name); }
};

/// Destroys what it enters and itself.
class SelfDestruct : public Component {
    NW_COMPONENT(SelfDestruct)
public:
    // Points at a counter in the test, which outlives this component. It must be set before the
    // first frame, as the handler uses it without a null check.
    int* enters = nullptr;
    void OnTriggerEnter(Collider& other) override {
        ++*enters;
        GetEngine().Destroy(other.GetGameObject());
        GetEngine().Destroy(GetGameObject());
    }
};

// Tells the case tables which collider to build; the meaning of a row's size depends on it.
enum class Shape { Box, Sphere, Capsule };

// GoogleTest builds a new fixture for each test, so no objects or settings carry over from one
// test to another.
class PhysicsTest : public ::testing::Test {
protected:
    // The objects have no parent at first, so the local position given here is also the world
    // position. Names need not be unique.
    GameObject& Make(const std::string& name, Vector3 position, Vector3 euler = Vector3(0.0f),
                     Vector3 scale = Vector3(1.0f)) {
        GameObject& object = engine.CreateGameObject(name);
        object.GetTransform().SetLocalPosition(position);
        object.GetTransform().SetLocalEulerAngles(euler);
        object.GetTransform().SetLocalScale(scale);
        return object;
    }
    // The collider is returned by reference so that a test can change it afterwards, for instance
    // to make it a trigger. Calling several helpers on one object gives it several colliders.
    BoxCollider& Box(GameObject& object, Vector3 size) {
        auto& box = object.AddComponent<BoxCollider>();
        box.size = size;
        return box;
    }
    SphereCollider& Sphere(GameObject& object, float radius) {
        auto& sphere = object.AddComponent<SphereCollider>();
        sphere.radius = radius;
        return sphere;
    }
    // The direction is the axis the capsule lies along: 0 for x, 1 for y, 2 for z. The height
    // includes both round caps, so radius 0.5 and height 3 leave a straight middle part of 2.
    CapsuleCollider& Capsule(GameObject& object, float radius, float height, int direction) {
        auto& capsule = object.AddComponent<CapsuleCollider>();
        capsule.radius = radius;
        capsule.height = height;
        capsule.direction = direction;
        return capsule;
    }
    Physics& physics() { return engine.System<Physics>(); }

    Engine engine;
};

struct RayCase {
    const char* name;
    Shape shape;
    Vector3 position, euler, scale;
    Vector3 size;  // box size; sphere and capsule: x = radius, y = height, z = direction
    Vector3 origin, direction;
    float maxDistance;
    bool hits;
    // Read only when a hit is expected; rows that miss leave it at 0.
    float distance;
    Vector3 normal;  // zero: not checked
};

TEST_F(PhysicsTest, RayCastsMeetEachShapeAtTheExactPoint) {
    // A cube with side 2, turned by 45 degrees, points an edge at the ray. That edge lies the
    // square root of 2 from the centre, so a ray from 10 away meets it after about 8.59.
    const float diagonal = 10.0f - std::sqrt(2.0f);
    // Rays that start inside a shape miss it. A sphere takes its largest scale: radius 1 at scale
    // (2, 1, 1) becomes 2, so from 5 away the hit is at 3. For the cap off axis, the ray passes
    // 0.4 beside the cap's centre, which is at height 1; the surface there is 0.3 higher, at 1.3,
    // so from height 10 the distance is 8.7. The ray passing by the cap is about 0.64 from its
    // centre, outside radius 0.5 although inside the bounding box.
    const RayCase cases[] = {
        {"box face",
         Shape::Box,
         {0, 0, 5},
         {},
         {1, 1, 1},
         {2, 2, 2},
         {0, 0, 0},
         {0, 0, 1},
         kInf,
         true,
         4,
         {0, 0, -1}},
        {"box scaled and turned",
         Shape::Box,
         {0, 0, 0},
         {0, 90, 0},
         {4, 1, 1},
         {1, 1, 1},
         {0, 0, -10},
         {0, 0, 1},
         kInf,
         true,
         8,
         {0, 0, -1}},
        {"box turned, thin side",
         Shape::Box,
         {0, 0, 0},
         {0, 90, 0},
         {4, 1, 1},
         {1, 1, 1},
         {-10, 0, 0},
         {1, 0, 0},
         kInf,
         true,
         9.5f,
         {-1, 0, 0}},
        {"box edge at 45 degrees",
         Shape::Box,
         {0, 0, 0},
         {0, 45, 0},
         {1, 1, 1},
         {2, 2, 2},
         {-10, 0, 0},
         {1, 0, 0},
         kInf,
         true,
         diagonal,
         {}},
        {"box beyond max distance",
         Shape::Box,
         {0, 0, 5},
         {},
         {1, 1, 1},
         {2, 2, 2},
         {0, 0, 0},
         {0, 0, 1},
         3.9f,
         false,
         0,
         {}},
        {"box passed by",
         Shape::Box,
         {3, 0, 5},
         {},
         {1, 1, 1},
         {2, 2, 2},
         {0, 0, 0},
         {0, 0, 1},
         kInf,
         false,
         0,
         {}},
        {"box behind",
         Shape::Box,
         {0, 0, -5},
         {},
         {1, 1, 1},
         {2, 2, 2},
         {0, 0, 0},
         {0, 0, 1},
         kInf,
         false,
         0,
         {}},
        {"inside the box",
         Shape::Box,
         {0, 0, 0},
         {},
         {1, 1, 1},
         {2, 2, 2},
         {0, 0, 0},
         {0, 0, 1},
         kInf,
         false,
         0,
         {}},
        {"flat box is a plane",
         Shape::Box,
         {0, 0, 0},
         {},
         {1, 1, 1},
         {4, 0, 4},
         {1, 5, 1},
         {0, -1, 0},
         kInf,
         true,
         5,
         {0, 1, 0}},
        {"sphere scaled",
         Shape::Sphere,
         {0, 0, 5},
         {},
         {2, 1, 1},
         {1, 0, 0},
         {0, 0, 0},
         {0, 0, 1},
         kInf,
         true,
         3,
         {0, 0, -1}},
        {"sphere off centre",
         Shape::Sphere,
         {0, 0, 5},
         {},
         {1, 1, 1},
         {1, 0, 0},
         {0.6f, 0, 0},
         {0, 0, 1},
         kInf,
         true,
         4.2f,
         {0.6f, 0, -0.8f}},
        {"sphere missed",
         Shape::Sphere,
         {0, 1.01f, 5},
         {},
         {1, 1, 1},
         {1, 0, 0},
         {0, 0, 0},
         {0, 0, 1},
         kInf,
         false,
         0,
         {}},
        {"inside the sphere",
         Shape::Sphere,
         {0, 0, 0},
         {},
         {1, 1, 1},
         {1, 0, 0},
         {0, 0, 0},
         {1, 0, 0},
         kInf,
         false,
         0,
         {}},
        {"capsule side",
         Shape::Capsule,
         {0, 0, 5},
         {},
         {1, 1, 1},
         {0.5f, 3, 1},
         {0, 1, 0},
         {0, 0, 1},
         kInf,
         true,
         4.5f,
         {0, 0, -1}},
        {"capsule top",
         Shape::Capsule,
         {0, 0, 5},
         {},
         {1, 1, 1},
         {0.5f, 3, 1},
         {0, 10, 5},
         {0, -1, 0},
         kInf,
         true,
         8.5f,
         {0, 1, 0}},
        {"capsule cap off axis",
         Shape::Capsule,
         {0, 0, 5},
         {},
         {1, 1, 1},
         {0.5f, 3, 1},
         {0, 10, 5.4f},
         {0, -1, 0},
         kInf,
         true,
         8.7f,
         {0, 0.6f, 0.8f}},
        {"capsule along x",
         Shape::Capsule,
         {0, 0, 0},
         {},
         {1, 1, 1},
         {0.5f, 4, 0},
         {-10, 0, 0},
         {1, 0, 0},
         kInf,
         true,
         8,
         {-1, 0, 0}},
        {"capsule passed by its cap",
         Shape::Capsule,
         {0, 0, 5},
         {},
         {1, 1, 1},
         {0.5f, 3, 1},
         {0.45f, 1.45f, 0},
         {0, 0, 1},
         kInf,
         false,
         0,
         {}},
    };
    for (const RayCase& c : cases) {
        GameObject& object = Make(c.name, c.position, c.euler, c.scale);
        Collider* collider = nullptr;
        switch (c.shape) {
            case Shape::Box:
                collider = &Box(object, c.size);
                break;
            case Shape::Sphere:
                collider = &Sphere(object, c.size.x);
                break;
            case Shape::Capsule:
                // The axis travels as a float in the size vector, so it is turned back into an
                // integer here.
                collider = &Capsule(object, c.size.x, c.size.y, static_cast<int>(c.size.z));
                break;
        }
        RaycastHit hit;
        const Ray ray(c.origin, c.direction);
        // The same ray goes to the collider alone and then to the whole system, and both must
        // agree. They share one hit variable, so the checks below look at what the system call
        // reported.
        ASSERT_EQ(collider->Raycast(ray, hit, c.maxDistance), c.hits) << c.name;
        ASSERT_EQ(physics().Raycast(ray, hit, c.maxDistance), c.hits) << c.name;
        if (c.hits) {
            EXPECT_NEAR(hit.distance, c.distance, kNear) << c.name;
            // The direction is normalised first because distances are in world units, not in
            // multiples of the direction's length.
            ExpectNear(hit.point, c.origin + glm::normalize(c.direction) * c.distance, c.name);
            if (c.normal != Vector3(0.0f)) ExpectNear(hit.normal, c.normal, c.name);
            EXPECT_EQ(hit.collider.Get(), collider) << c.name;
        }
        // The old collider must be gone before the next case, or the system-wide ray could hit it
        // instead. A frame of zero length completes the destruction without letting time pass.
        engine.Destroy(object);
        engine.Frame(0.0f);
    }
}

TEST_F(PhysicsTest, RayCastFindsTheNearestAllowedColliderAndFiltersByLayerAndTrigger) {
    GameObject& trigger = Make("Trigger", {0, 0, 2});
    Box(trigger, Vector3(1.0f)).isTrigger = true;
    GameObject& wall = Make("Wall", {0, 0, 5});
    wall.layer = 3;
    Box(wall, Vector3(1.0f));
    GameObject& ball = Make("Ball", {0, 0, 10});
    Sphere(ball, 1.0f);
    GameObject& hidden = Make("Hidden", {0, 0, 1});
    Sphere(hidden, 0.2f);
    // The hidden ball is the nearest object on the ray, so if inactive objects were not skipped,
    // it would turn up in the results below.
    hidden.SetActive(false);

    // The near faces lie in the order trigger, wall, ball. Without triggers the wall is first;
    // taking out layer 3 as well leaves the ball. With layer 3 alone the wall answers even though
    // triggers are allowed, because the trigger is on another layer.
    const struct {
        int mask;
        bool includeTriggers;
        const char* expected;
    } cases[] = {
        {kAllLayers, true, "Trigger"},      {kAllLayers, false, "Wall"},
        {~LayerMask::Of(3), false, "Ball"}, {LayerMask::Of(3), true, "Wall"},
        {LayerMask::Of(7), true, nullptr},
    };
    const Ray ray(Vector3(0.0f), Vector3(0, 0, 1));
    for (const auto& c : cases) {
        RaycastHit hit;
        const bool found = physics().Raycast(ray, hit, kInf, c.mask, c.includeTriggers);
        ASSERT_EQ(found, c.expected != nullptr) << c.mask;
        if (found) {
            EXPECT_EQ(hit.collider->GetGameObject().name, c.expected);
        }
    }
    // Called without a mask or trigger flag, RaycastAll includes the trigger too. Its results must
    // come sorted from near to far, whatever order the objects were created in.
    const std::vector<RaycastHit> all = physics().RaycastAll(ray);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider->GetGameObject().name, "Trigger");
    EXPECT_EQ(all[1].collider->GetGameObject().name, "Wall");
    EXPECT_EQ(all[2].collider->GetGameObject().name, "Ball");
    // The ball's centre is at 10 and its radius is 1, so the ray meets it at 9.
    EXPECT_NEAR(all[2].distance, 9.0f, kNear);
}

TEST_F(PhysicsTest, BodiesMoveByVelocityOnEachFixedStep) {
    engine.Time().fixedDeltaTime = 0.02f;
    GameObject& walker = Make("Walker", {1, 0, 0});
    auto& body = walker.AddComponent<Rigidbody>();
    body.velocity = Vector3(2, 0, -1);
    body.angularVelocity = Vector3(0, glm::pi<float>(), 0);  // half a turn a second
    // The child sits at the parent's origin, so the parent's turning does not shift it. It is
    // carried along by the parent and adds its own velocity of 1 upwards.
    GameObject& child = engine.CreateGameObject("Child", &walker.GetTransform());
    child.AddComponent<Rigidbody>().velocity = Vector3(0, 1, 0);
    GameObject& crane = Make("Crane", {0, 0, 0});
    auto& kinematic = crane.AddComponent<Rigidbody>();
    kinematic.isKinematic = true;
    kinematic.velocity = Vector3(5, 0, 0);

    // In 0.1 seconds the walker goes from x = 1 to 1 + 2 * 0.1 = 1.2 and from z = 0 to -0.1. It
    // turns by a tenth of pi, or 18 degrees, which gives the sine and cosine expected for its
    // forward direction.
    engine.Frame(0.1f);  // five fixed steps
    ExpectNear(walker.GetTransform().Position(), Vector3(1.2f, 0, -0.1f), "walker");
    ExpectNear(walker.GetTransform().Forward(),
               Vector3(std::sin(0.1f * glm::pi<float>()), 0, std::cos(0.1f * glm::pi<float>())),
               "walker turning");
    ExpectNear(child.GetTransform().Position(), Vector3(1.2f, 0.1f, -0.1f), "child rides along and adds");
    ExpectNear(crane.GetTransform().Position(), Vector3(0.0f), "kinematic ignores velocity");

    // MovePosition only notes the target; the next fixed step applies it. A kinematic body moves
    // this way although its velocity is ignored.
    kinematic.MovePosition(Vector3(3, 0, 0));
    EXPECT_EQ(crane.GetTransform().Position(), Vector3(0.0f));  // not before the next step
    engine.Frame(0.02f);
    ExpectNear(crane.GetTransform().Position(), Vector3(3, 0, 0), "moved on the step");

    const Vector3 before = walker.GetTransform().Position();
    body.velocity = Vector3(kNaN, 0, 0);
    engine.Frame(0.02f);
    EXPECT_EQ(walker.GetTransform().Position(), before) << "NaN velocity stays put";
    // The largest float times 0.02 is still finite, about 6.8e36 for a step. Two steps at that
    // speed must leave a finite position, not overflow to infinity.
    body.velocity = Vector3(std::numeric_limits<float>::max(), 0, 0);
    engine.Frame(0.04f);
    EXPECT_TRUE(std::isfinite(walker.GetTransform().Position().x));
}

TEST_F(PhysicsTest, MovingBodyEntersAndLeavesATriggerOnceEach) {
    engine.Time().fixedDeltaTime = 0.02f;
    GameObject& gate = Make("Gate", {5, 0, 0});
    // The gate reaches from x = 4 to 6. With the walker's radius of 0.5 the two overlap while the
    // walker is between about 3.5 and 6.5. Moving 5 units a second, it is in that range after 0.8
    // seconds and past it after 2.
    Box(gate, Vector3(2.0f)).isTrigger = true;
    auto& gateLog = gate.AddComponent<TriggerLog>();
    GameObject& walker = Make("Walker", {0, 0, 0});
    Capsule(walker, 0.5f, 2.0f, 1);
    walker.AddComponent<Rigidbody>().velocity = Vector3(5, 0, 0);
    auto& walkerLog = walker.AddComponent<TriggerLog>();

    engine.RunFor(0.8, 0.02f);  // x = 4: inside
    EXPECT_EQ(gateLog.events, (std::vector<std::string>{"Enter:Walker"}));
    EXPECT_EQ(walkerLog.events, (std::vector<std::string>{"Enter:Gate"}));
    engine.RunFor(1.2, 0.02f);  // x = 10: long gone
    // The log is compared as a whole, so an enter repeated on the many steps spent inside the gate
    // would fail here.
    EXPECT_EQ(gateLog.events, (std::vector<std::string>{"Enter:Walker", "Exit:Walker"}));
    EXPECT_EQ(walkerLog.events, (std::vector<std::string>{"Enter:Gate", "Exit:Gate"}));
}

TEST_F(PhysicsTest, OnlyPairsWithATriggerAndABodyAreWatched) {
    // The spheres have radius 1 and stand 1 apart, so they overlap in each row and only the flags
    // decide. A pair is reported when at least one side is a trigger and at least one side has a
    // body; these may be on different objects. Two solid bodies, or two triggers without a body,
    // stay silent.
    const struct {
        bool firstTrigger, firstBody, secondTrigger, secondBody;
        bool reported;
    } cases[] = {
        {true, false, false, true, true},  {false, true, true, false, true},
        {true, true, true, true, true},    {true, false, true, false, false},
        {false, true, false, true, false}, {false, false, false, false, false},
    };
    for (const auto& c : cases) {
        GameObject& first = Make("First", {0, 0, 0});
        Sphere(first, 1.0f).isTrigger = c.firstTrigger;
        if (c.firstBody) first.AddComponent<Rigidbody>();
        auto& log = first.AddComponent<TriggerLog>();
        GameObject& second = Make("Second", {1, 0, 0});
        Sphere(second, 1.0f).isTrigger = c.secondTrigger;
        if (c.secondBody) second.AddComponent<Rigidbody>();
        engine.Frame(0.02f);
        EXPECT_EQ(log.events.size(), c.reported ? 1u : 0u)
            << c.firstTrigger << c.firstBody << c.secondTrigger << c.secondBody;
        engine.Destroy(first);
        engine.Destroy(second);
        engine.Frame(0.0f);
    }

    // Two colliders of one body do not report each other.
    GameObject& worker = Make("Worker", {0, 0, 0});
    worker.AddComponent<Rigidbody>();
    Sphere(worker, 1.0f);
    auto& log = worker.AddComponent<TriggerLog>();
    // The sensor has no Rigidbody of its own, so as a child it counts as part of the worker's
    // body. Its trigger surrounds the worker's sphere, and still nothing may be reported.
    GameObject& sensor = engine.CreateGameObject("Sensor", &worker.GetTransform());
    Sphere(sensor, 2.0f).isTrigger = true;
    engine.Frame(0.02f);
    EXPECT_TRUE(log.events.empty());
}

TEST_F(PhysicsTest, ColliderThatGoesAwayEndsItsPairsWithOneExit) {
    // The four ways a collider can drop out while it is still overlapping. Each must end the pair
    // just as moving away would.
    enum class Leave { DestroyObject, DestroyCollider, DisableCollider, DeactivateObject };
    for (Leave leave :
         {Leave::DestroyObject, Leave::DestroyCollider, Leave::DisableCollider, Leave::DeactivateObject}) {
        GameObject& zone = Make("Zone", {0, 0, 0});
        // In the DestroyObject case the plain reference is dead after the next frame. The Ref
        // tests false once its object is gone, so the clean-up can ask it whether there is still a
        // zone to destroy.
        const Ref<GameObject> zoneRef(&zone);
        BoxCollider& zoneCollider = Box(zone, Vector3(4.0f));
        zoneCollider.isTrigger = true;
        GameObject& walker = Make("Walker", {0, 0, 0});
        Sphere(walker, 0.5f);
        walker.AddComponent<Rigidbody>();
        auto& log = walker.AddComponent<TriggerLog>();
        engine.Frame(0.02f);
        ASSERT_EQ(log.events, (std::vector<std::string>{"Enter:Zone"}));

        switch (leave) {
            case Leave::DestroyObject:
                engine.Destroy(zone);
                break;
            case Leave::DestroyCollider:
                engine.Destroy(zoneCollider);
                break;
            case Leave::DisableCollider:
                zoneCollider.SetEnabled(false);
                break;
            case Leave::DeactivateObject:
                zone.SetActive(false);
                break;
        }
        engine.Frame(0.02f);
        // The first frame delivers the exit; the second would show an exit sent twice or an enter
        // for a pair that should be forgotten.
        engine.Frame(0.02f);
        EXPECT_EQ(log.events, (std::vector<std::string>{"Enter:Zone", "Exit:Zone"}))
            << static_cast<int>(leave);
        engine.Destroy(walker);
        if (zoneRef) engine.Destroy(*zoneRef);
        engine.Frame(0.0f);
    }
}

TEST_F(PhysicsTest, TriggersFollowChangesOfShapeScaleRotationAndParent) {
    engine.Time().fixedDeltaTime = 0.02f;
    GameObject& zone = Make("Zone", {0, 0, 0});
    // The zone is narrow in x, from -0.5 to 0.5, and long in z, from -4 to 4. The walker at x = 3
    // is clear of it until it grows or the zone turns its long side towards it.
    Box(zone, Vector3(1, 1, 8)).isTrigger = true;
    auto& log = zone.AddComponent<TriggerLog>();
    GameObject& walker = Make("Walker", {3, 0, 0});
    SphereCollider& body = Sphere(walker, 0.5f);
    auto& rigidbody = walker.AddComponent<Rigidbody>();
    // Without a body, neither the crate nor the zone makes their overlap count. Only when the
    // crate hangs under the walker does the walker's body make the pair watched.
    GameObject& crate = Make("Crate", {0, 0, -3});  // static, inside the zone: not watched
    Sphere(crate, 0.2f);

    // The steps build on each other, so their order matters. Radius 3, or radius 0.5 at scale 6,
    // makes the walker reach x = 0; turning the zone by 90 degrees makes it reach x = 4. Picking
    // up the crate leaves it where it is in the world, and the walker's move of 7 then takes it
    // out. Putting it down takes away its body, which ends the pair although nothing moved.
    const struct {
        const char* name;
        std::function<void()> change;
        std::vector<std::string> events;
    } steps[] = {
        {"apart", [] {}, {}},
        {"radius grows", [&] { body.radius = 3.0f; }, {"Enter:Walker"}},
        {"body switched off", [&] { rigidbody.SetEnabled(false); }, {"Exit:Walker"}},
        {"body back on", [&] { rigidbody.SetEnabled(true); }, {"Enter:Walker"}},
        {"radius shrinks", [&] { body.radius = 0.5f; }, {"Exit:Walker"}},
        {"scaled up", [&] { walker.GetTransform().SetLocalScale(Vector3(6.0f)); }, {"Enter:Walker"}},
        {"scaled back", [&] { walker.GetTransform().SetLocalScale(Vector3(1.0f)); }, {"Exit:Walker"}},
        {"zone turned towards it",
         [&] { zone.GetTransform().SetLocalEulerAngles(Vector3(0, 90, 0)); },
         {"Enter:Walker"}},
        {"zone turned back",
         [&] { zone.GetTransform().SetLocalEulerAngles(Vector3(0.0f)); },
         {"Exit:Walker"}},
        {"crate picked up by the walker",
         [&] { crate.GetTransform().SetParent(&walker.GetTransform()); },
         {"Enter:Crate"}},
        // The carried crate's shape is cached while the walker stands still; each move must renew it.
        {"walker carries it away",
         [&] { walker.GetTransform().SetPosition(Vector3(10, 0, 0)); },
         {"Exit:Crate"}},
        {"walker stands", [] {}, {}},
        {"walker brings it back",
         [&] { walker.GetTransform().SetPosition(Vector3(3, 0, 0)); },
         {"Enter:Crate"}},
        {"crate put down", [&] { crate.GetTransform().SetParent(nullptr); }, {"Exit:Crate"}},
    };
    // Collects the events of the steps so far. Comparing the whole history also catches events in
    // steps that should add none.
    std::vector<std::string> expected;
    for (const auto& step : steps) {
        step.change();
        engine.Frame(0.02f);
        expected.insert(expected.end(), step.events.begin(), step.events.end());
        EXPECT_EQ(log.events, expected) << step.name;
    }
}

TEST_F(PhysicsTest, HandlerThatDestroysDuringAnEventIsSafe) {
    // Three walkers reach the zone in one step; the first handler destroys the zone and itself.
    int enters = 0;
    // Each walker overlaps the zone from the start. The walkers also overlap each other, but none
    // of their spheres is a trigger, so the zone is their only partner.
    GameObject& zone = Make("Zone", {0, 0, 0});
    Box(zone, Vector3(4.0f)).isTrigger = true;
    for (int i = 0; i < 3; ++i) {
        GameObject& walker = Make("Walker", {0, 0, 0});
        Sphere(walker, 0.5f);
        walker.AddComponent<Rigidbody>();
        walker.AddComponent<SelfDestruct>().enters = &enters;
    }
    engine.Frame(0.02f);
    // A second frame runs after the objects are gone, so a pair that still pointed at one of them
    // would be used here.
    engine.Frame(0.02f);
    // All three handlers run, even though the first has already asked for the zone to be
    // destroyed: the zone stays usable until the events of the step are delivered, and asking
    // again for its destruction is allowed.
    EXPECT_EQ(enters, 3);
    EXPECT_TRUE(engine.ActiveScene().AllObjects().empty());
}

TEST_F(PhysicsTest, ShapesOverlapExactlyWhereTheirBoundsWouldSayYes) {
    struct Placed {
        Shape shape;
        Vector3 position, euler;
        Vector3 size;  // as in RayCase
    };
    // Many rows are near misses that a test of bounding boxes alone would get wrong. The sphere
    // off the cap is 0.7 away in both x and y, about 0.99, and the radii add up to 0.8. The one
    // off the box corner is about 0.85 away with radius 0.8. The capsule off the top edge ends 0.2
    // beside and 0.25 above it, about 0.32 against 0.3; moved to 0.15 and 0.2 it is 0.25 away and
    // touches.
    const struct {
        const char* name;
        Placed a, b;
        bool overlap;
    } cases[] = {
        {"spheres touching",
         {Shape::Sphere, {0, 0, 0}, {}, {1, 0, 0}},
         {Shape::Sphere, {1.99f, 0, 0}, {}, {1, 0, 0}},
         true},
        {"spheres apart",
         {Shape::Sphere, {0, 0, 0}, {}, {1, 0, 0}},
         {Shape::Sphere, {2.01f, 0, 0}, {}, {1, 0, 0}},
         false},
        {"sphere off the capsule's cap",
         {Shape::Sphere, {0.7f, 1.7f, 0}, {}, {0.3f, 0, 0}},
         {Shape::Capsule, {0, 0, 0}, {}, {0.5f, 3, 1}},
         false},
        {"sphere on the capsule's side",
         {Shape::Sphere, {0.9f, 0.5f, 0}, {}, {0.45f, 0, 0}},
         {Shape::Capsule, {0, 0, 0}, {}, {0.5f, 3, 1}},
         true},
        {"capsules crossing",
         {Shape::Capsule, {0, 0, 0}, {}, {0.5f, 4, 0}},
         {Shape::Capsule, {0, 0, 0.9f}, {}, {0.5f, 4, 1}},
         true},
        {"capsules side by side",
         {Shape::Capsule, {0, 0, 0}, {}, {0.5f, 4, 0}},
         {Shape::Capsule, {0, 0.65f, 0.65f}, {}, {0.5f, 4, 0}},
         true},
        {"capsules apart on the diagonal",
         {Shape::Capsule, {0, 0, 0}, {}, {0.5f, 4, 0}},
         {Shape::Capsule, {0, 0.75f, 0.75f}, {}, {0.5f, 4, 0}},
         false},
        {"sphere off a box corner",
         {Shape::Box, {0, 0, 0}, {}, {2, 2, 2}},
         {Shape::Sphere, {1.6f, 1.6f, 0}, {}, {0.8f, 0, 0}},
         false},
        {"sphere on a box face",
         {Shape::Box, {0, 0, 0}, {}, {2, 2, 2}},
         {Shape::Sphere, {1.7f, 0, 0}, {}, {0.8f, 0, 0}},
         true},
        {"turned boxes apart",
         {Shape::Box, {0, 0, 0}, {0, 0, 45}, {2, 2, 2}},
         {Shape::Box, {2.3f, 2.3f, 0}, {0, 0, 45}, {2, 2, 2}},
         false},
        {"turned boxes touching",
         {Shape::Box, {0, 0, 0}, {0, 0, 45}, {2, 2, 2}},
         {Shape::Box, {1.3f, 1.3f, 0}, {0, 0, 45}, {2, 2, 2}},
         true},
        {"upright capsule by a box edge",
         {Shape::Box, {0, 0, 0}, {}, {2, 2, 2}},
         {Shape::Capsule, {1.25f, 0.5f, 1.25f}, {}, {0.3f, 2, 1}},
         false},
        {"upright capsule touching a turned box",
         {Shape::Box, {0, 0, 0}, {0, 45, 0}, {2, 2, 2}},
         {Shape::Capsule, {1.6f, 0.5f, 0}, {}, {0.3f, 2, 1}},
         true},
        {"capsule off a box's top edge",
         {Shape::Box, {0, 0, 0}, {}, {2, 2, 2}},
         {Shape::Capsule, {1.2f, 1.95f, 0}, {}, {0.3f, 2, 1}},
         false},
        {"capsule on a box's top edge",
         {Shape::Box, {0, 0, 0}, {}, {2, 2, 2}},
         {Shape::Capsule, {1.15f, 1.9f, 0}, {}, {0.3f, 2, 1}},
         true},
        {"capsule through a box",
         {Shape::Box, {0, 0, 0}, {}, {2, 2, 2}},
         {Shape::Capsule, {0, 2, 0}, {}, {0.5f, 4, 1}},
         true},
        {"zero-size box in a sphere",
         {Shape::Box, {0, 0, 0}, {}, {0, 0, 0}},
         {Shape::Sphere, {0.5f, 0, 0}, {}, {1, 0, 0}},
         true},
        {"NaN position",
         {Shape::Sphere, {kNaN, 0, 0}, {}, {1, 0, 0}},
         {Shape::Sphere, {0, 0, 0}, {}, {1, 0, 0}},
         false},
    };
    auto build = [this](const Placed& placed) -> Collider& {
        GameObject& object = Make("Shape", placed.position, placed.euler);
        switch (placed.shape) {
            case Shape::Box:
                return Box(object, placed.size);
            case Shape::Sphere:
                return Sphere(object, placed.size.x);
            case Shape::Capsule:
                // The capsule is built after the switch, so that each path through the lambda
                // returns a collider.
                break;
        }
        return Capsule(object, placed.size.x, placed.size.y, static_cast<int>(placed.size.z));
    };
    for (const auto& c : cases) {
        // The shapes are taken directly from the colliders, with no frame in between. Objects of
        // earlier cases can stay in the engine because only these two shapes are compared.
        const ColliderShape a = build(c.a).WorldShape();
        const ColliderShape b = build(c.b).WorldShape();
        EXPECT_EQ(ShapesOverlap(a, b), c.overlap) << c.name;
        // The answer must not depend on the order of the arguments, so each pair is also asked the
        // other way round.
        EXPECT_EQ(ShapesOverlap(b, a), c.overlap) << c.name;
    }
}

TEST_F(PhysicsTest, BadTransformsAndRaysGiveNoHitsAndNoFaults) {
    // The first two rows spoil the object and the others spoil the ray. In the latter the object
    // stands in a normal place at z = 5, so a miss has to come from the ray being refused.
    const struct {
        const char* name;
        Vector3 position, scale;
        Vector3 origin, direction;
        float maxDistance;
    } cases[] = {
        {"NaN position", {kNaN, 0, 5}, {1, 1, 1}, {0, 0, 0}, {0, 0, 1}, kInf},
        {"infinite scale", {0, 0, 5}, {kInf, 1, 1}, {0, 0, 0}, {0, 0, 1}, kInf},
        {"zero direction", {0, 0, 5}, {1, 1, 1}, {0, 0, 0}, {0, 0, 0}, kInf},
        {"NaN origin", {0, 0, 5}, {1, 1, 1}, {kNaN, 0, 0}, {0, 0, 1}, kInf},
        {"negative max distance", {0, 0, 5}, {1, 1, 1}, {0, 0, 0}, {0, 0, 1}, -1.0f},
    };
    for (const auto& c : cases) {
        GameObject& object = Make(c.name, c.position, Vector3(0.0f), c.scale);
        Box(object, Vector3(1.0f)).isTrigger = true;
        Sphere(object, 1.0f);
        Capsule(object, 0.5f, 2.0f, 1);
        // The mover spans heights 2 to 4 while the usable rays run at height 0, so it cannot cause
        // a hit. Its body makes the pair with the trigger box count, which sends the bad
        // transforms through the overlap test in the frame below.
        GameObject& mover = Make("Mover", Vector3(0, 3, 5));  // off the ray
        Sphere(mover, 1.0f);
        mover.AddComponent<Rigidbody>();
        RaycastHit hit;
        EXPECT_FALSE(physics().Raycast(Ray(c.origin, c.direction), hit, c.maxDistance, kAllLayers)) << c.name;
        engine.Frame(0.02f);
        engine.Destroy(object);
        engine.Destroy(mover);
        engine.Frame(0.0f);
    }
}

TEST_F(PhysicsTest, SceneFilesSetTheDesignerFields) {
    test::TempDirectory temp;
    std::filesystem::create_directories(temp.Path() / "scenes");
    std::filesystem::create_directories(temp.Path() / "config");
    std::ofstream(temp.Path() / "scenes" / "Main.json") << R"({"name": "Main", "objects": [
        {"name": "Worker", "layer": 4, "components": [
            {"type": "Rigidbody", "fields": {"isKinematic": true, "velocity": {"x": 1, "y": 0, "z": 0}}},
            {"type": "CapsuleCollider", "fields": {"radius": 0.3, "height": 1.8, "direction": 2,
                                                   "center": {"x": 0, "y": 0.9, "z": 0}}}]},
        {"name": "Gate", "components": [
            {"type": "BoxCollider", "fields": {"size": {"x": 1, "y": 2, "z": 3}, "isTrigger": true}},
            {"type": "SphereCollider", "enabled": false, "fields": {"radius": 2.5}}]},
        {"name": "Camera", "tag": "MainCamera", "components": [
            {"type": "Camera", "fields": {"orthographic": true, "orthographicSize": 12, "farClipPlane": 122,
                                          "cullingMask": 5}}]}]})";
    Engine::Options options;
    options.assetDirectory = temp.Path();
    // This test needs an engine of its own, since the asset directory is handed over when the
    // engine is built and the fixture's engine already exists.
    Engine loaded(std::move(options));
    // Component names in the scene file can be resolved only for registered types, so this comes
    // before LoadScene.
    RegisterPlatformTypes(loaded.Types());
    ASSERT_TRUE(loaded.Types().HasComponent("ParticleSystem"));
    ASSERT_TRUE(loaded.LoadScene("Main"));

    auto* body = loaded.Find("Worker")->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isKinematic);
    EXPECT_EQ(body->velocity, Vector3(1, 0, 0));
    auto* capsule = loaded.Find("Worker")->GetComponent<CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_EQ(capsule->direction, 2);
    EXPECT_FLOAT_EQ(capsule->height, 1.8f);
    EXPECT_FLOAT_EQ(capsule->center.y, 0.9f);
    auto* box = loaded.Find("Gate")->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger);
    EXPECT_EQ(box->size, Vector3(1, 2, 3));
    EXPECT_FALSE(loaded.Find("Gate")->GetComponent<SphereCollider>()->IsEnabled());

    // Only the enabled, layer-matching collider answers.
    RaycastHit hit;
    Physics& scenePhysics = loaded.System<Physics>();
    // The gate's box would be met first, at z = -1.5, but the mask leaves it out because only the
    // worker is on layer 4. The worker's capsule lies along z at height 0.9, and half its height
    // of 1.8 puts its near end at z = -0.9. From z = -10 that is a distance of 9.1.
    EXPECT_TRUE(
        scenePhysics.Raycast(Ray(Vector3(0, 0.9f, -10), Vector3(0, 0, 1)), hit, kInf, LayerMask::Of(4)));
    EXPECT_EQ(hit.collider.Get(), capsule);
    EXPECT_NEAR(hit.distance, 10.0f - 0.9f, kNear);
}

}  // namespace
}  // namespace nw
