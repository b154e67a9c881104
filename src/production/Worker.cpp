/*
 * Moves a worker along waypoint paths with a state machine. Update keeps the direction and squared
 * distance to the current point; FixedUpdate turns the body toward it, sets its velocity and,
 * within reach, calls UpdateDirection to run the point's effect and advance the index. A round
 * leads from Working through WalkingToFacility, the next facility's line or spot and
 * ReturnToWorkSpot to Idle, where the home spot is reopened. ChangeState runs the entry step of
 * the new state. A new path must be set before the index, because the index is looked up in it.
 */
#include "Worker.h"

#include <algorithm>
#include <cmath>

#include <fmt/core.h>

#include "Character.h"
#include "CharacterLooks.h"
#include "Facility.h"
#include "Line.h"
#include "Point.h"
#include "Waypoints.h"
#include "WorkSpot.h"
#include "core/base/GameArea.h"
#include "platform/Animator.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/Material.h"
#include "platform/Rigidbody.h"
#include "platform/TrailRenderer.h"
#include "platform/Tweens.h"

namespace nw {

namespace {
bool Moves(Worker::WorkerState state) {
    using S = Worker::WorkerState;
    return state != S::Idle && state != S::Working && state != S::IdleLine && state != S::DeliverBlocks;
}
}  // namespace

void Worker::VisitFields(FieldVisitor& v) {
    ResourceHolder::VisitFields(v);
    v("character", character);
    v("trans", trans);
    v("anim", anim);
    v("body", body);
    v("waypoints", waypoints);
    v("trail", trail);
    v("frontSocket", frontSocket);
    v("backSocket", backSocket);
    v("carriageSocket", carriageSocket);
    v("rotSpeed", rotSpeed);
    v("currentState", currentState);
    v("deliverAmount", deliverAmount, {.min = 0, .max = 1000000});
}

void Worker::Awake() {
    if (!trans) trans = Ref<Transform>(&GetTransform());
    // Every look carries a trail, so a worker whose scene names none takes the one it wears.
    if (!trail) trail = Ref<TrailRenderer>(GetGameObject().GetComponentInChildren<TrailRenderer>(true));
    if (TrailRenderer* t = trail.Get()) trailMat = t->GetMaterialPointer();
}

void Worker::OnEnable() {
    SetupCharacterVisual();
}

void Worker::OnAnimationEvent(std::string_view eventName) {
    if (eventName != "FinishWork" || currentState != WorkerState::Working) return;
    // A cycle the spot times itself ends by its own progress; ending it here too would pay it twice.
    WorkSpot* home = workSpot.Get();
    if (home != nullptr && !home->isWorking()) home->FinishWork();
}

void Worker::Setup(WorkSpot& spot) {
    // The first spot to call this stays the home; later calls change nothing.
    if (hasSetup) return;
    workSpot = Ref<WorkSpot>(&spot);
    hasSetup = true;
}

void Worker::SetupCharacterVisual() {
    Character* look = character.Get();
    CharacterLooks* looks = CharacterLooks::Current();
    if (look != nullptr && looks != nullptr) looks->ChangeWorkerAppearance(*look);
}

WorkSpot* Worker::GetSpot() const {
    return workSpot.Get();
}

WorkSpot* Worker::GetSpotToDeliver() const {
    return spotToDeliver.Get();
}

void Worker::SetWaypoints(Waypoints& path) {
    waypoints = Ref<Waypoints>(&path);
}

void Worker::TakePath(const Ref<Waypoints>& path, std::string_view what) {
    // The path is stored even when empty, so the worker does not go on along the old one;
    // FixedUpdate then halts it. The index and target stay as they were until
    // OverrideCurrentWaypointIndex or ChangeWaypoint is called.
    waypoints = path;
    if (!path)
        Debug::LogWarning(
            fmt::format("Worker '{}' has no {} to walk; it stands still.", GetGameObject().name, what));
}

float Worker::HomeMoveSpeed() const {
    const WorkSpot* home = workSpot.Get();
    return home != nullptr ? home->MoveSpeed() : 0.0f;
}

// dist is a squared distance, so the bound is one too: at speed 4 it is 0.3, about 0.55 units from
// the point. It grows with the speed so that a fast worker does not step over its target.
// FixedUpdate repeats the formula, and the two must stay alike.
bool Worker::ArrivedAtWaypoint() const {
    return dist <= HomeMoveSpeed() * 0.05f + 0.1f;
}

void Worker::ChangeWaypoint() {
    Waypoints* path = waypoints.Get();
    if (path == nullptr) return;
    Point* point = path->PointAt(currentWaypointIndex);
    // An index outside the path gives a null point: currentWaypointPos then keeps the previous
    // target, and UpdateDirection finds no effect to run.
    currentWaypoint = Ref<Point>(point);
    if (point != nullptr) currentWaypointPos = point->GetTransform().Position();
    dir = currentWaypointPos - GetTransform().Position();
    dist = glm::dot(dir, dir);
    dirKnown = false;
}

void Worker::OverrideCurrentWaypointIndex(int newIndex) {
    currentWaypointIndex = newIndex;
    ChangeWaypoint();
}

void Worker::Update() {
    const Transform& transform = GetTransform();
    // A worker that has not moved keeps its dir and dist; a changed WorldVersion or a cleared
    // dirKnown brings a new computation.
    if (dirKnown && transform.WorldVersion() == dirVersion) return;
    dir = currentWaypointPos - transform.Position();
    dist = glm::dot(dir, dir);
    dirVersion = transform.WorldVersion();
    dirKnown = true;
}

// Leaves the old state, enters the new one and stores it last, because the entry handlers read
// currentState as the state being left. A handler that called ChangeState itself would have its
// choice overwritten by the last line. Asking for the current state does nothing, so its entry
// step is not run twice.
void Worker::ChangeState(WorkerState newState, bool resetIndex) {
    using S = WorkerState;
    if (newState == currentState) return;
    Animator* animator = anim.Get();
    const auto trigger = [animator](const char* name) {
        if (animator != nullptr) animator->SetTrigger(name);
    };
    const auto reset = [animator](const char* name) {
        if (animator != nullptr) animator->ResetTrigger(name);
    };

    switch (currentState) {
        case S::ReturnToWorkSpot:
            reset("Walk");
            break;
        case S::IdleLine:
            // Done before the entry step, so a resetIndex of true still wins and sets 0; without
            // it a worker standing at index 3 goes on with index 2.
            if (newState == S::WalkingLine) currentWaypointIndex -= 1;
            reset("IdleDeliver");
            break;
        case S::WalkingLine:
            reset("WalkDeliver");
            break;
        default:
            break;
    }

    switch (newState) {
        case S::Idle:
            OnStartIdle(resetIndex);
            break;
        case S::Working:
            trigger("Work");
            break;
        case S::WalkingToFacility:
            reset("Idle");
            OnStartWalkingToFacility(resetIndex);
            break;
        case S::WalkingLine:
            OnStartWalkingToLine(resetIndex);
            break;
        case S::IdleLine:
            OnStartIdleInLine(resetIndex);
            break;
        case S::DeliverToSpot:
            if (const WorkSpot* target = spotToDeliver.Get()) TakePath(target->deliveryPath, "deliveryPath");
            if (currentState == S::IdleLine) trigger("WalkDeliver");
            if (resetIndex) OverrideCurrentWaypointIndex(0);
            break;
        case S::ReturnToWorkSpot:
            OnStartReturnToWorkspot(resetIndex);
            break;
        case S::DeliverBlocks:
            break;
    }
    currentState = newState;
}

void Worker::OnStartIdle(bool /*resetIndex*/) {
    if (Rigidbody* rb = body.Get()) rb->velocity = Vector3(0.0f);
    // Only a worker coming home reopens its spot. Going Idle from another state leaves the spot's
    // flags as they are.
    if (currentState == WorkerState::ReturnToWorkSpot) {
        if (WorkSpot* home = workSpot.Get()) home->ResetWorker();
    }
    if (Animator* animator = anim.Get()) animator->SetTrigger("Idle");
}

void Worker::OnStartWalkingToFacility(bool resetIndex) {
    if (Animator* animator = anim.Get()) animator->SetTrigger("WalkDeliver");
    WorkSpot* home = workSpot.Get();
    TakePath(home != nullptr ? home->workerPath : Ref<Waypoints>(), "workerPath");
    Facility* facility = home != nullptr ? home->parentFacility.Get() : nullptr;
    Facility* next = facility != nullptr ? facility->deliverFacility.Get() : nullptr;
    if (next != nullptr) {
        if (Line* line = next->deliverLine.Get()) line->workerAmount += 1;
    }
    if (resetIndex) OverrideCurrentWaypointIndex(0);
}

void Worker::OnStartWalkingToLine(bool resetIndex) {
    Animator* animator = anim.Get();
    if (animator != nullptr) animator->ResetTrigger("Idle");
    if (currentState == WorkerState::IdleLine && animator != nullptr) animator->SetTrigger("WalkDeliver");
    if (carriedResource)
        carriedResource->ChangeState(Resource::BodyState::CarryMove, frontSocket.Get(), this,
                                     HomeMoveSpeed());
    wait = false;
    if (resetIndex) OverrideCurrentWaypointIndex(0);
}

void Worker::OnStartIdleInLine(bool /*resetIndex*/) {
    if (Animator* animator = anim.Get()) animator->SetTrigger("IdleDeliver");
    if (carriedResource)
        carriedResource->ChangeState(Resource::BodyState::CarryIdle, frontSocket.Get(), this,
                                     HomeMoveSpeed());
    wait = true;
    if (Rigidbody* rb = body.Get()) rb->velocity = Vector3(0.0f);
    GetTransform().SetPosition(currentWaypointPos);
    const Waypoints* path = waypoints.Get();
    if (path == nullptr) return;
    const int last = path->Count() - 1;
    Vector3 facing(0.0f);
    // At the end of the path there is no next point to look at, so the last stretch gives the
    // direction: with 5 points, from point 3 to point 4. Earlier places look at the point after
    // theirs.
    if (currentWaypointIndex >= last && last > 0) {
        const Point* previous = path->PointAt(last - 1);
        const Point* here = path->PointAt(last);
        if (previous != nullptr && here != nullptr)
            facing = here->GetTransform().Position() - previous->GetTransform().Position();
    } else if (const Point* next = path->PointAt(currentWaypointIndex + 1)) {
        facing = next->GetTransform().Position() - GetTransform().Position();
    }
    // Height is dropped to keep the worker upright, and a near-zero vector is skipped because it
    // has no direction to look in.
    facing.y = 0.0f;
    if (glm::dot(facing, facing) > 1e-8f) GetTransform().LookAt(GetTransform().Position() + facing);
}

void Worker::OnStartReturnToWorkspot(bool resetIndex) {
    if (currentState == WorkerState::IdleLine) {
        if (Animator* animator = anim.Get()) animator->SetTrigger("WalkDeliver");
    }
    TakeReturnPath(resetIndex);
}

// A spot without its own return path has the worker walk workerPath back. Either path is walked
// from its last index down to 0, which is why a reset starts at Count() - 1.
void Worker::TakeReturnPath(bool resetIndex) {
    const WorkSpot* home = workSpot.Get();
    TakePath(home == nullptr    ? Ref<Waypoints>()
             : home->returnPath ? home->returnPath
                                : home->workerPath,
             "returnPath or workerPath");
    if (resetIndex) {
        const Waypoints* path = waypoints.Get();
        OverrideCurrentWaypointIndex(path != nullptr ? path->Count() - 1 : 0);
    }
}

void Worker::OnFinishWalkingToFacility() {
    WorkSpot* home = workSpot.Get();
    Facility* facility = home != nullptr ? home->parentFacility.Get() : nullptr;
    if (Facility* next = facility != nullptr ? facility->deliverFacility.Get() : nullptr)
        next->AssignDeliveryLine(*this);
}

void Worker::SpotToDeliver(WorkSpot* spot) {
    spotToDeliver = Ref<WorkSpot>(spot);
}

void Worker::GetResourceFromWorkSpot(std::shared_ptr<Resource> resource) {
    // The walk starts before the load is taken over, and a null load leaves carriedResource alone,
    // so a worker can be sent off with nothing new to carry.
    ChangeState(WorkerState::WalkingToFacility, true);
    Carry(std::move(resource));
}

void Worker::Carry(std::shared_ptr<Resource> resource) {
    if (resource) carriedResource = std::move(resource);
}

void Worker::OnDeliveryPoint() {
    // Delivering to no spot (none was ready) hands nothing over.
    if (WorkSpot* target = spotToDeliver.Get()) {
        target->Receive(carriedResource);
        carriedResource.reset();
    }
    if (Animator* animator = anim.Get()) animator->SetTrigger("Walk");
}

// Takes the load of the worker that the home facility's line gives, and sends that one home. Its
// reference is cleared first, so two workers do not carry the same load. With nobody in the line
// this worker walks on as it is.
void Worker::OnGetResourcePoint() {
    WorkSpot* home = workSpot.Get();
    Facility* facility = home != nullptr ? home->parentFacility.Get() : nullptr;
    Line* line = facility != nullptr ? facility->deliverLine.Get() : nullptr;
    Worker* other = line != nullptr ? line->GetWorker() : nullptr;
    if (other == nullptr) return;
    std::shared_ptr<Resource> taken = other->carriedResource;
    if (taken) taken->inCarriage = false;
    Carry(taken);
    other->carriedResource.reset();
    other->ChangeState(WorkerState::ReturnToWorkSpot, true);
    if (Animator* animator = anim.Get()) animator->SetTrigger("WalkDeliver");
}

void Worker::AnimationSpeedUpdate() {
    // Without an animator there is nothing to set: the home spot's handle is not resolved.
    Animator* animator = anim.Get();
    if (animator == nullptr) return;
    WorkSpot* home = workSpot.Get();
    if (home == nullptr || !home->parentFacility) return;
    animator->SetFloat("Speed_Multiplier", home->MoveSpeed());
    const Facility* facility = home->parentFacility.Get();
    const GameArea* area = facility->parentArea.Get();
    ToggleTrail(area != nullptr && area->tapBoost() > 1.0f);
}

namespace {
// The rotation about the vertical axis that turns +z toward the horizontal part of `facing`; half-angle
// formulas keep trigonometry out of the per-step path. False when `facing` is (nearly) vertical.
bool YawFromFacing(Vector3 facing, Quaternion& yaw) {
    const float length2 = facing.x * facing.x + facing.z * facing.z;
    if (length2 < 1e-8f) return false;
    const float inverse = 1.0f / std::sqrt(length2);
    const float fx = facing.x * inverse;
    const float fz = facing.z * inverse;
    // A facing along +x has fx 1 and fz 0, so c and s are both about 0.707, a quarter turn; along
    // -x s is negated for the opposite turn. The max calls keep a rounding error from putting a
    // negative number under the root.
    const float c = std::sqrt(std::max(0.0f, (1.0f + fz) * 0.5f));
    float s = std::sqrt(std::max(0.0f, (1.0f - fz) * 0.5f));
    if (fx < 0.0f) s = -s;
    yaw = Quaternion(c, 0.0f, s, 0.0f);
    return true;
}
}  // namespace

// Every way out of FixedUpdate passes through here, so pitch and roll picked up in between do not
// last beyond a step.
void Worker::ResetRotationToYaw() {
    const Quaternion rotation = GetTransform().LocalRotation();
    if (std::abs(rotation.x) < 1e-6f && std::abs(rotation.z) < 1e-6f) return;  // already a pure yaw
    // Read the yaw off the facing: Euler angles give a pitch and roll of 180 past a quarter turn.
    Vector3 facing = rotation * Vector3(0.0f, 0.0f, 1.0f);
    if (facing.x * facing.x + facing.z * facing.z < 1e-8f) {
        // Looking straight up or down: the head (or the feet) point where it faces.
        const Vector3 up = rotation * Vector3(0.0f, 1.0f, 0.0f);
        facing = facing.y < 0.0f ? up : -up;
    }
    Quaternion yaw;
    if (YawFromFacing(facing, yaw)) GetTransform().SetLocalRotation(yaw);
}

void Worker::FixedUpdate() {
    AnimationSpeedUpdate();
    if (!Moves(currentState)) {
        ResetRotationToYaw();
        return;
    }
    // Liveness is checked on arrival, where the path is used; a per-step check costs a cache miss.
    if (!waypoints.WasAssigned()) {
        // Without a path it would circle its last target for ever.
        if (Rigidbody* rb = body.Get()) rb->velocity = Vector3(0.0f);
        ResetRotationToYaw();
        return;
    }
    // The home spot is resolved once for the turn, the move and the arrival bound of this step.
    const WorkSpot* home = workSpot.Get();
    Transform& transform = GetTransform();
    // The facing is normalised: toward an unnormalised `dir` the speed would grow with the distance.
    const Vector3 facing = transform.Forward();
    const float multiplier =
        rotSpeed + 0.1f * (home != nullptr ? home->GetUpgradeValue(UpgradeType::Speed) : 1.0f);
    // With rotSpeed 0.3 and a Speed upgrade of 1 this is 0.3 * (0.3 + 0.1) = 0.12 per step. The
    // clamp stops the blend at dir itself, so the turn cannot overshoot.
    const float t = std::clamp(rotSpeed * multiplier, 0.0f, 1.0f);
    // dir is not normalised, so a far point pulls harder: facing +z with t 0.12, a point 10 units
    // along +x turns the worker about 54 degrees in this step, and one 1 unit away about 8.
    Vector3 forward = facing + (dir - facing) * t;
    Vector3 velocityDirection = facing;
    if (glm::dot(forward, forward) > 1e-12f) {
        forward = glm::normalize(forward);
        velocityDirection = forward;
        // Only the yaw of the facing survives the step, so turn by the yaw alone.
        Quaternion yaw;
        if (YawFromFacing(forward, yaw)) transform.SetRotation(yaw);
    }
    const float speed = home != nullptr ? home->MoveSpeed() : 0.0f;
    // The velocity keeps the vertical part of the direction though the body turns by yaw alone, so
    // a path may rise or fall.
    if (Rigidbody* rb = body.Get()) rb->velocity = velocityDirection * speed;
    if (dist <= speed * 0.05f + 0.1f) UpdateDirection(currentState == WorkerState::ReturnToWorkSpot);
    ResetRotationToYaw();
}

// Handles a reached point in order: its effect, the path's arrival and exit marks, then the next
// index. If the path refuses the arrival, index and target stay, and the whole sequence, effect
// included, runs again at the next arrival.
void Worker::UpdateDirection(bool backwards) {
    Waypoints* path = waypoints.Get();
    if (path == nullptr) {
        // The path went away under the worker: stand still rather than circle the last point.
        if (Rigidbody* rb = body.Get()) rb->velocity = Vector3(0.0f);
        return;
    }
    const Point* point = currentWaypoint.Get();
    if (point != nullptr && point->pointType == Point::PointType::Delivery) {
        OnDeliveryPoint();
    } else if (point != nullptr && point->pointType == Point::PointType::GetResource &&
               currentState == WorkerState::WalkingToFacility) {
        // This works on the way out alone, since the return may lead over the same workerPath and
        // must not pick up again.
        OnGetResourcePoint();
    }
    // The effect may have put the worker on another path.
    path = waypoints.Get();
    if (path == nullptr) return;
    const int reached = currentWaypointIndex;
    if (!path->OnArrivedAtPoint(reached, *this)) return;
    path->OnExitAtPoint(reached, *this);
    currentWaypointIndex += backwards ? -1 : 1;
    if (currentWaypointIndex >= 0 && currentWaypointIndex < path->Count()) {
        ChangeWaypoint();
        return;
    }
    // A walker left standing at the end arrives again every step; the index must not run away.
    currentWaypointIndex = std::clamp(currentWaypointIndex, -1, path->Count());
    switch (currentState) {
        case WorkerState::WalkingToFacility:
            // The state changes only if the next facility acts on this; until then it is asked
            // again at each later arrival.
            OnFinishWalkingToFacility();
            break;
        case WorkerState::DeliverToSpot:
            ChangeState(WorkerState::ReturnToWorkSpot, true);
            break;
        case WorkerState::ReturnToWorkSpot:
            ChangeState(WorkerState::Idle, true);
            break;
        default:
            break;
    }
}

void Worker::ToggleTrail(bool isActive) {
    TrailRenderer* t = trail.Get();
    if (t == nullptr) return;
    GameObject& object = t->GetGameObject();
    if (object.ActiveSelf() == isActive) return;
    // The trail stays shown while it fades out; restarting that fade every step would never finish it.
    if (!isActive && trailFade.IsActive() && !trailFadeShows) return;
    if (isActive) object.SetActive(true);
    if (!trailMat) {
        if (!isActive) object.SetActive(false);
        return;
    }
    Tweens& tweens = GetEngine().System<Tweens>();
    // Two fades on one material would fight over its alpha, so the earlier one ends before the new
    // one starts.
    tweens.KillTweensOf(trailMat.get());
    trailFadeShows = isActive;
    trailFade = tweens.DOFade(*this, trailMat, "_BaseColor", isActive ? 1.0f : 0.0f, 0.2f);
    if (!isActive) {
        Ref<GameObject> owner(&object);
        // The callback runs after the 0.2 s fade, when the trail may be gone; it therefore holds a
        // Ref and checks it instead of keeping the pointer.
        trailFade.OnComplete([owner] {
            if (GameObject* o = owner.Get()) o->SetActive(false);
        });
    }
}

void Worker::TeleportToEndOfWaypoints(bool isReversed) {
    const Waypoints* path = waypoints.Get();
    if (path == nullptr || path->Count() == 0) return;
    currentWaypointIndex = isReversed ? 0 : path->Count() - 1;
    ChangeWaypoint();
    if (Rigidbody* rb = body.Get()) rb->velocity = Vector3(0.0f);
    GetTransform().SetPosition(currentWaypointPos);
    // At distance 0 the arrival test holds at once, so the worker goes through UpdateDirection on
    // its next moving step.
    dir = Vector3(0.0f);
    dist = 0.0f;
    dirKnown = false;
}

void Worker::SetFloor(int floorIndex, const std::string& renderMask) {
    currentFloor = floorIndex;
    const int layer = LayerFromName(renderMask);
    // An explicit stack walks the worker and all its descendants without recursion. Things
    // attached later are not reached and keep their layer until the next call.
    std::vector<GameObject*> stack{&GetGameObject()};
    while (!stack.empty()) {
        GameObject* object = stack.back();
        stack.pop_back();
        object->layer = layer;
        for (Transform* child : object->GetTransform().Children()) stack.push_back(&child->GetGameObject());
    }
}

}  // namespace nw
