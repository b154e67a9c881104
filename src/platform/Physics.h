#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/Collider.h"
#include "platform/EngineSystem.h"
#include "platform/Ray.h"
#include "platform/Ref.h"

namespace nw {

class Rigidbody;
class Transform;

/// A layer mask with every layer set.
constexpr int kAllLayers = ~0;

/// Bit masks of object layers (0..31). A layer outside that range is in no mask.
struct LayerMask {
    static constexpr int Of(int layer) {
        return layer >= 0 && layer < 32 ? static_cast<int>(1u << static_cast<unsigned>(layer)) : 0;
    }
    static constexpr bool Contains(int mask, int layer) {
        return (static_cast<unsigned>(mask) & static_cast<unsigned>(Of(layer))) != 0;
    }
};

/// Physics-lite: moves rigid bodies by velocity after each fixed step, then reports trigger overlaps,
/// and answers ray casts against the enabled colliders of active objects.
///
/// A pair of colliders is watched when at least one is a trigger and at least one has a rigid body
/// (two colliders of the same body never are). Each time a pair starts or stops touching, every
/// enabled component of both objects hears OnTriggerEnter / OnTriggerExit with the other collider.
/// A collider that is disabled, deactivated or destroyed ends its pairs with an exit; every enter is
/// followed by exactly one exit. Events of one step arrive in a fixed order (by collider creation).
class Physics : public EngineSystem {
public:
    explicit Physics(Engine& engine) : EngineSystem(engine) {}

    /// The nearest hit within `maxDistance` on a collider whose layer is in `layerMask`.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = std::numeric_limits<float>::infinity(),
                 int layerMask = kAllLayers, bool includeTriggers = true) const;
    /// Every hit, nearest first.
    std::vector<RaycastHit> RaycastAll(const Ray& ray,
                                       float maxDistance = std::numeric_limits<float>::infinity(),
                                       int layerMask = kAllLayers, bool includeTriggers = true) const;

    /// One step: moves the bodies by `seconds` and reports trigger changes. The engine calls it.
    void Simulate(float seconds);

    void AfterFixedUpdate(float step) override;
    void EndFrame() override;

    // Called by the components as they are enabled and disabled.
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);

private:
    struct Slot {
        Collider* collider = nullptr;  // registered: OnEnable ran and OnDisable has not yet
        std::uint64_t id = 0;
        ColliderShape shape;
        // The attached body, looked up again only when the set of bodies or the chain of parents
        // changed: the lookup walks components with dynamic casts, the check only parent pointers.
        Ref<Rigidbody> body;
        bool hasBody = false;
        std::uint64_t bodyEpoch = 0;  // 0: not looked up
        // The answer of this sweep: nothing runs during one that could change it.
        std::uint64_t bodySweep = 0;
        Rigidbody* sweepBody = nullptr;
        std::array<const Transform*, 8> parents{};
        int parentCount = -1;  // -1: too deep to remember
        // What the shape was made from, for a root object, and the shape's points relative to the
        // position then: a collider that only moved is moved, not rebuilt.
        bool shapeKnown = false;
        Quaternion madeRotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vector3 madeScale{1.0f};
        std::array<float, 7> madeParameters{};
        std::array<Vector3, 5> offsets{};  // center, segment ends, bounds
        // For a child object: the pose's version the shape was made at (static parts stay put).
        bool parentedShapeKnown = false;
        std::uint32_t madeVersion = 0;
    };
    /// What the sweep reads of a slot, kept small and together.
    struct Bounds {
        Vector3 min{std::numeric_limits<float>::infinity()};
        Vector3 max{-std::numeric_limits<float>::infinity()};
        bool trigger = false;
        bool active = false;
    };
    struct Pair {
        std::uint64_t lowId = 0;
        std::uint64_t highId = 0;
        Collider* low = nullptr;
        Collider* high = nullptr;
    };
    struct TriggerEvent {
        Collider* a = nullptr;
        Collider* b = nullptr;
        std::weak_ptr<const void> lifeA;
        std::weak_ptr<const void> lifeB;
        bool enter = false;
    };

    void MoveBodies(float seconds);
    void UpdateTriggers();
    void UpdateShape(Slot& slot);
    /// Records the pair if it is watched and its shapes touch.
    void Consider(int first, int second);
    Rigidbody* BodyOf(Slot& slot);
    Rigidbody* LookUpBody(Slot& slot);
    void QueueEvent(Collider& a, Collider& b, bool enter);
    /// Ends the touching pairs of `subject`, or with no subject those of destroyed colliders.
    void EndPairs(const Collider* subject);
    void Dispatch();

    std::vector<Slot> slots_;
    std::vector<int> freeSlots_;
    std::vector<Bounds> bounds_;     // by slot
    std::vector<int> order_;         // slots by the lower x bound of their shape, for the sweep
    std::vector<int> openTriggers_;  // during the sweep: triggers whose x range is still open
    std::vector<int> openSolids_;    // the same for the other colliders
    std::vector<Rigidbody*> bodies_;
    std::vector<Pair> touching_;  // pairs touching after the last step, sorted by ids
    std::vector<Pair> found_;     // this step's pairs, reused
    std::vector<TriggerEvent> events_;
    std::uint64_t nextId_ = 1;
    std::uint64_t bodyEpoch_ = 1;  // changes whenever a body comes or goes
    std::uint64_t sweep_ = 0;      // counts the trigger sweeps
    bool dispatching_ = false;
};

}  // namespace nw
