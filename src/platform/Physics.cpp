/*
 * Moves rigid bodies, finds which collider pairs overlap, and turns changes in that set into enter
 * and exit calls. A step runs MoveBodies, UpdateTriggers and Dispatch in that order, so shapes
 * follow the moved transforms and trigger handlers run after the sweep is finished. Colliders live
 * in reusable slots: slots_ and bounds_ share an index, and order_ holds those indices sorted for
 * the sweep. The new pair list is merged with touching_, the differences go into events_, and
 * Dispatch delivers them. Ray casts walk the slots directly and do not use the sweep's bounds.
 */
#include "Physics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Engine.h"
#include "GameObject.h"
#include "Rigidbody.h"

namespace nw {

namespace {

// Orders pairs by low id, then high id: (2, 9) comes before (3, 4), and (3, 4) before (3, 7). The
// sort and the merge in UpdateTriggers must share this order, or lasting pairs would be reported
// as ended and begun.
bool PairLess(std::uint64_t aLow, std::uint64_t aHigh, std::uint64_t bLow, std::uint64_t bHigh) {
    return aLow != bLow ? aLow < bLow : aHigh < bHigh;
}

void Deliver(Collider& self, Collider& other, bool enter) {
    // Held so that a handler that makes the engine drop objects cannot pull them from under the loop.
    const std::shared_ptr<GameObject> object = self.GetGameObject().shared_from_this();
    const auto& components = object->Components();
    // Walked by index with the size read afresh and each component held by its own pointer, so a
    // list that changes during a handler leaves no dangling iterator.
    for (std::size_t i = 0; i < components.size(); ++i) {
        const std::shared_ptr<Component> component = components[i];
        if (component->IsDestroyed() || !component->IsEnabled()) continue;
        Engine::HookScope scope(component->GetEngine(), component.get());
        if (enter) {
            component->OnTriggerEnter(other);
        } else {
            component->OnTriggerExit(other);
        }
    }
}

}  // namespace

// Takes a freed slot if there is one, else grows slots_, bounds_ and order_ together. A reused
// index is not pushed to order_ because it never left it. The id is new at each registration, so a
// collider that is enabled again sorts after those already registered.
void Physics::Register(Collider& collider) {
    if (collider.physicsSlot_ >= 0) return;
    int slot = 0;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<int>(slots_.size());
        slots_.emplace_back();
        bounds_.emplace_back();
        order_.push_back(slot);
    }
    Slot& entry = slots_[static_cast<std::size_t>(slot)];
    entry = Slot{};
    entry.collider = &collider;
    entry.id = nextId_++;
    collider.physicsSlot_ = slot;
}

// The slot is emptied and physicsSlot_ reset before the exits go out, so a handler finds the
// collider already gone from ray casts and may register it again.
void Physics::Unregister(Collider& collider) {
    if (collider.physicsSlot_ < 0) return;
    const auto slot = static_cast<std::size_t>(collider.physicsSlot_);
    slots_[slot] = Slot{};
    bounds_[slot] = Bounds{};
    freeSlots_.push_back(collider.physicsSlot_);
    collider.physicsSlot_ = -1;
    EndPairs(&collider);
    Dispatch();
}

void Physics::Register(Rigidbody& body) {
    if (body.physicsSlot_ >= 0) return;
    body.physicsSlot_ = static_cast<int>(bodies_.size());
    bodies_.push_back(&body);
    // A new body may now be the attached one for some collider, so the cached lookups in the slots
    // are made stale.
    ++bodyEpoch_;
}

void Physics::Unregister(Rigidbody& body) {
    if (body.physicsSlot_ < 0) return;
    const auto slot = static_cast<std::size_t>(body.physicsSlot_);
    // The last body fills the gap, so bodies_ stays dense: removing slot 1 of 4 moves the body in
    // slot 3 to slot 1. If the body is itself the last, it is written over itself, which is why
    // its own slot is set to -1 only afterwards.
    Rigidbody* last = bodies_.back();
    bodies_[slot] = last;
    last->physicsSlot_ = static_cast<int>(slot);
    bodies_.pop_back();
    body.physicsSlot_ = -1;
    ++bodyEpoch_;
}

void Physics::AfterFixedUpdate(float step) {
    Simulate(step);
}

void Physics::EndFrame() {
    // Destroyed colliders leave at the end of the frame; their exits go out while they still exist.
    EndPairs(nullptr);
    Dispatch();
}

void Physics::Simulate(float seconds) {
    // A NaN, infinite or negative step counts as 0, and the triggers are still brought up to date.
    if (!std::isfinite(seconds) || seconds < 0.0f) seconds = 0.0f;
    MoveBodies(seconds);
    UpdateTriggers();
    Dispatch();
}

void Physics::MoveBodies(float seconds) {
    // Bodies sit side by side in their type's memory, but each moves a transform inside its object,
    // elsewhere: asking for those a few bodies ahead overlaps their misses.
    constexpr std::size_t kTransformAhead = 3;
    const std::size_t count = bodies_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kTransformAhead < count) __builtin_prefetch(&bodies_[i + kTransformAhead]->GetTransform());
        Rigidbody* body = bodies_[i];
        if (!body->IsDestroyed()) body->Step(seconds);
    }
}

// Looks a slot's body up at most once per sweep. UpdateTriggers raises sweep_ before the first
// call, so a fresh slot's bodySweep of 0 never passes for an answer.
Rigidbody* Physics::BodyOf(Slot& slot) {
    if (slot.bodySweep != sweep_) {
        slot.sweepBody = LookUpBody(slot);
        slot.bodySweep = sweep_;
    }
    return slot.sweepBody;
}

// The remembered answer holds while the body epoch and the parent chain are unchanged and a body
// that was found still exists. Having no body is remembered too, through hasBody.
Rigidbody* Physics::LookUpBody(Slot& slot) {
    // A body that was destroyed reads as empty before it leaves; the lookup then finds the next one.
    bool known = slot.bodyEpoch == bodyEpoch_ && slot.parentCount >= 0 && (!slot.hasBody || slot.body);
    const Transform* parent = slot.collider->GetTransform().Parent();
    // Goes one step past the remembered parents to check that the chain ends there. With two
    // remembered, passes 0 and 1 must match them and pass 2 must find null, so an ancestor added
    // on top is noticed.
    for (int i = 0; known && i <= slot.parentCount; ++i) {
        const bool end = i == slot.parentCount;
        known = end ? parent == nullptr : parent == slot.parents[static_cast<std::size_t>(i)];
        if (parent != nullptr) parent = parent->Parent();
    }
    if (known) return slot.body.Get();
    Rigidbody* body = slot.collider->AttachedRigidbody();
    slot.body = Ref<Rigidbody>(body);
    slot.hasBody = body != nullptr;
    slot.bodyEpoch = bodyEpoch_;
    slot.parentCount = 0;
    for (parent = slot.collider->GetTransform().Parent(); parent != nullptr; parent = parent->Parent()) {
        // Eight ancestors fit; a ninth sets the count to -1, which forces a full lookup in each
        // sweep that needs this body.
        if (slot.parentCount == static_cast<int>(slot.parents.size())) {
            slot.parentCount = -1;
            break;
        }
        slot.parents[static_cast<std::size_t>(slot.parentCount++)] = parent;
    }
    return body;
}

// Refreshes the shape by the cheapest route: a child object keeps it while its world version and
// parameters stand, a root object shifts it when only the position changed. Each route clears the
// other's flag, because both share madeParameters and a collider may gain or lose a parent.
void Physics::UpdateShape(Slot& slot) {
    ColliderShape& shape = slot.shape;
    const Transform& transform = slot.collider->GetTransform();
    if (transform.Parent() != nullptr) {
        slot.shapeKnown = false;
        const std::array<float, 7> parameters = slot.collider->ShapeParameters();
        if (slot.parentedShapeKnown && slot.madeVersion == transform.WorldVersion() &&
            parameters == slot.madeParameters)
            return;
        slot.collider->ComputeWorldShape(shape);
        slot.parentedShapeKnown = shape.valid;
        slot.madeVersion = transform.WorldVersion();
        slot.madeParameters = parameters;
        return;
    }
    slot.parentedShapeKnown = false;
    const Vector3 position = transform.LocalPosition();
    const Quaternion rotation = transform.LocalRotation();
    const Vector3 scale = transform.LocalScale();
    const std::array<float, 7> parameters = slot.collider->ShapeParameters();
    auto& offsets = slot.offsets;
    if (slot.shapeKnown && rotation == slot.madeRotation && scale == slot.madeScale &&
        parameters == slot.madeParameters) {
        // A root shape made at x = 2 with its lower bound at 1.5 stored the offset -0.5; at x = 10
        // the bound becomes 9.5 without a rebuild.
        shape.center = position + offsets[0];
        shape.segmentA = position + offsets[1];
        shape.segmentB = position + offsets[2];
        shape.boundsMin = position + offsets[3];
        shape.boundsMax = position + offsets[4];
        // One infinite or NaN bound spoils the sum, so a single test covers all six values.
        shape.valid = std::isfinite(shape.boundsMin.x + shape.boundsMin.y + shape.boundsMin.z +
                                    shape.boundsMax.x + shape.boundsMax.y + shape.boundsMax.z);
        return;
    }
    slot.collider->ComputeWorldShape(shape);
    // NaN settings never compare equal, so they are rebuilt (and found invalid) every step.
    slot.shapeKnown = shape.valid;
    slot.madeRotation = rotation;
    slot.madeScale = scale;
    slot.madeParameters = parameters;
    offsets = {shape.center - position, shape.segmentA - position, shape.segmentB - position,
               shape.boundsMin - position, shape.boundsMax - position};
}

void Physics::UpdateTriggers() {
    ++sweep_;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        Slot& slot = slots_[i];
        Bounds& bounds = bounds_[i];
        // Reset first, so that a slot skipped below keeps the infinite, inactive bounds.
        bounds = Bounds{};
        if (slot.collider == nullptr || slot.collider->IsDestroyed()) continue;
        UpdateShape(slot);
        if (!slot.shape.valid) continue;
        bounds.min = slot.shape.boundsMin;
        bounds.max = slot.shape.boundsMax;
        bounds.trigger = slot.collider->isTrigger;
        bounds.active = true;
    }
    // Insertion sort: objects move little between steps, so the order is nearly kept. Absent slots
    // have an infinite lower bound and gather at the end.
    for (std::size_t i = 1; i < order_.size(); ++i) {
        const int value = order_[i];
        // With lower bounds 1, 5, 3 the last is lifted out, 5 shifts right and 3 lands between
        // them. Equal bounds are not shifted.
        const float key = bounds_[static_cast<std::size_t>(value)].min.x;
        std::size_t j = i;
        while (j > 0 && bounds_[static_cast<std::size_t>(order_[j - 1])].min.x > key) {
            order_[j] = order_[j - 1];
            --j;
        }
        order_[j] = value;
    }

    // Sweep along x keeping the triggers and the other colliders whose x range is still open: every
    // collider meets the open triggers, a trigger also meets the open others. Two non-triggers are
    // never compared, so a crowd of walkers costs little.
    found_.clear();
    openTriggers_.clear();
    openSolids_.clear();
    for (const int current : order_) {
        const Bounds& bounds = bounds_[static_cast<std::size_t>(current)];
        if (!bounds.active) break;
        // Later colliders start no further left, so one that is closed now can be dropped for
        // good. Ranges that just touch, such as 0 to 2 and 2 to 3, stay open.
        const auto closed = [this, &bounds](int other) {
            return bounds_[static_cast<std::size_t>(other)].max.x < bounds.min.x;
        };
        std::erase_if(openTriggers_, closed);
        // The current collider joins a list only after its comparisons, so it never meets itself
        // and each pair is considered once.
        for (const int other : openTriggers_) Consider(other, current);
        if (bounds.trigger) {
            // Only a trigger reads the open solids, so closed ones are left in the list until the
            // next trigger arrives.
            std::erase_if(openSolids_, closed);
            for (const int other : openSolids_) Consider(other, current);
            openTriggers_.push_back(current);
        } else {
            openSolids_.push_back(current);
        }
    }
    // The sweep finds pairs by x position; sorting by id makes the event order independent of that
    // and allows the merge below.
    std::sort(found_.begin(), found_.end(),
              [](const Pair& x, const Pair& y) { return PairLess(x.lowId, x.highId, y.lowId, y.highId); });

    // Merges both sorted lists. If (1, 2) and (1, 5) were touching and (1, 2) and (3, 4) are
    // found, (1, 2) passes silently, (1, 5) gets an exit and (3, 4) an enter.
    std::size_t f = 0;
    std::size_t t = 0;
    while (f < found_.size() || t < touching_.size()) {
        if (t == touching_.size() ||
            (f < found_.size() &&
             PairLess(found_[f].lowId, found_[f].highId, touching_[t].lowId, touching_[t].highId))) {
            QueueEvent(*found_[f].low, *found_[f].high, true);
            ++f;
        } else if (f == found_.size() ||
                   PairLess(touching_[t].lowId, touching_[t].highId, found_[f].lowId, found_[f].highId)) {
            QueueEvent(*touching_[t].low, *touching_[t].high, false);
            ++t;
        } else {
            ++f;
            ++t;
        }
    }
    // Done before Dispatch, so a collider unregistered by a handler ends its pairs in the current
    // set.
    std::swap(touching_, found_);
}

// Tests go from cheap to costly: y and z bounds, bodies, then the exact shapes. The sweep has
// already settled x.
void Physics::Consider(int first, int second) {
    const Bounds& a = bounds_[static_cast<std::size_t>(first)];
    const Bounds& b = bounds_[static_cast<std::size_t>(second)];
    if (a.max.y < b.min.y || b.max.y < a.min.y || a.max.z < b.min.z || b.max.z < a.min.z) return;
    Slot& slotA = slots_[static_cast<std::size_t>(first)];
    Slot& slotB = slots_[static_cast<std::size_t>(second)];
    Rigidbody* bodyA = BodyOf(slotA);
    Rigidbody* bodyB = BodyOf(slotB);
    if (bodyA == bodyB) return;  // both static, or parts of one body
    if (!ShapesOverlap(slotA.shape, slotB.shape)) return;
    // The lower id goes first, so a pair has the same key whichever collider the sweep met first.
    found_.push_back(slotA.id < slotB.id ? Pair{slotA.id, slotB.id, slotA.collider, slotB.collider}
                                         : Pair{slotB.id, slotA.id, slotB.collider, slotA.collider});
}

void Physics::QueueEvent(Collider& a, Collider& b, bool enter) {
    // The life tokens let Dispatch notice a collider that was freed while its event waited.
    events_.push_back(TriggerEvent{&a, &b, a.LifeToken(), b.LifeToken(), enter});
}

void Physics::EndPairs(const Collider* subject) {
    // The predicate runs exactly once per pair, so each ended pair queues one exit. The remaining
    // pairs keep their sorted order, which the next merge needs.
    std::erase_if(touching_, [this, subject](const Pair& pair) {
        const bool ends = subject != nullptr ? pair.low == subject || pair.high == subject
                                             : pair.low->IsDestroyed() || pair.high->IsDestroyed();
        if (ends) QueueEvent(*pair.low, *pair.high, false);
        return ends;
    });
}

void Physics::Dispatch() {
    // A handler may enable, disable or destroy colliders; what that queues is delivered by this loop.
    if (dispatching_) return;
    // Lowers the flag on every way out; if it stayed raised, later calls would return at once and
    // events would pile up.
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{dispatching_};
    dispatching_ = true;
    for (std::size_t i = 0; i < events_.size(); ++i) {
        // Copied out because a handler may queue events and make events_ reallocate.
        Collider* a = events_[i].a;
        Collider* b = events_[i].b;
        const bool enter = events_[i].enter;
        if (events_[i].lifeA.expired() || events_[i].lifeB.expired()) continue;
        Deliver(*a, *b, enter);
        // Checked again, since the first delivery may have freed either collider.
        if (events_[i].lifeA.expired() || events_[i].lifeB.expired()) continue;
        Deliver(*b, *a, enter);
    }
    events_.clear();
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      bool includeTriggers) const {
    const Ray unit(ray.origin, ray.direction);
    if (!unit.IsValid()) return false;
    bool found = false;
    RaycastHit best;
    for (const Slot& slot : slots_) {
        Collider* collider = slot.collider;
        if (collider == nullptr || collider->IsDestroyed()) continue;
        if (!includeTriggers && collider->isTrigger) continue;
        if (!LayerMask::Contains(layerMask, collider->Layer())) continue;
        RaycastHit candidate;
        // The best distance so far becomes the limit for the next collider. On a tie the lower
        // slot wins, and hit is left untouched when nothing is found.
        if (collider->Raycast(unit, candidate, found ? best.distance : maxDistance) &&
            (!found || candidate.distance < best.distance)) {
            best = candidate;
            found = true;
        }
    }
    if (found) hit = best;
    return found;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            bool includeTriggers) const {
    std::vector<RaycastHit> hits;
    const Ray unit(ray.origin, ray.direction);
    if (!unit.IsValid()) return hits;
    for (const Slot& slot : slots_) {
        Collider* collider = slot.collider;
        if (collider == nullptr || collider->IsDestroyed()) continue;
        if (!includeTriggers && collider->isTrigger) continue;
        if (!LayerMask::Contains(layerMask, collider->Layer())) continue;
        RaycastHit candidate;
        if (collider->Raycast(unit, candidate, maxDistance)) hits.push_back(candidate);
    }
    // Stable, so hits at equal distance stay in slot order, which need not be the order of
    // registration because slots are reused.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
    return hits;
}

}  // namespace nw
