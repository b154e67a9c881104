#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "ResourceHolder.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Tween.h"

namespace nw {

class Animator;
class Character;
class Material;
class Point;
class Rigidbody;
class TrailRenderer;
class Transform;
class Waypoints;
class WorkSpot;

/// The moving character of the production chain: works at its home spot, carries the result along
/// a path to the next facility, queues, delivers and walks home. Moves by its rigid body's velocity
/// on fixed steps; every change of behaviour is a change of state that also drives the animation.
class Worker : public ResourceHolder {
    NW_COMPONENT(Worker)
public:
    enum class WorkerState {
        Idle = 0,
        Working = 1,
        WalkingToFacility = 2,
        WalkingLine = 3,
        IdleLine = 4,
        DeliverToSpot = 5,
        ReturnToWorkSpot = 6,
        DeliverBlocks = 7,
    };

    // Fields a fixed step reads come first, together (public ones, then protected ones).
    WorkerState currentState = WorkerState::Idle;
    float rotSpeed = 1.5f;
    Ref<Rigidbody> body;
    Ref<Waypoints> waypoints;
    Ref<Animator> anim;

protected:
    Vector3 currentWaypointPos{0.0f};
    Vector3 dir{0.0f};
    float dist = 0.0f;
    // The pose's version `dir` and `dist` were last measured at by Update; a worker that stands, or a
    // frame without a step, measures nothing new. Whatever else sets them forgets it.
    std::uint32_t dirVersion = 0;
    bool dirKnown = false;
    int currentWaypointIndex = -1;
    Ref<WorkSpot> workSpot;
    Ref<Point> currentWaypoint;

public:
    Ref<Character> character;
    Ref<Transform> trans;
    Ref<TrailRenderer> trail;
    Ref<Transform> frontSocket;
    Ref<Transform> backSocket;
    Ref<Transform> carriageSocket;
    int deliverAmount = 1;

    WorkerState CurrentState() const { return currentState; }
    int CurrentFloor() const { return currentFloor; }
    bool IsSpecial() const { return isSpecial; }
    int LineIndex() const { return lineIndex; }

    // Overridable, in slot order.
    virtual void Setup(WorkSpot& spot);
    virtual void SetupCharacterVisual();
    void FixedUpdate() override;
    virtual void GoToNextStep() {}
    virtual void AnimationSpeedUpdate();
    virtual void OnStartIdle(bool resetIndex);
    virtual void OnStartWalkingToLine(bool resetIndex);
    virtual void OnStartIdleInLine(bool resetIndex);
    virtual void OnStartWalkingToFacility(bool resetIndex);
    virtual void OnStartReturnToWorkspot(bool resetIndex);
    virtual void OnFinishWalkingToFacility();
    /// The spot chosen at the front of a line; null delivers to nobody.
    virtual void SpotToDeliver(WorkSpot* spot);
    virtual void GetResourceFromWorkSpot(std::shared_ptr<Resource> resource);
    virtual void Carry(std::shared_ptr<Resource> resource);
    virtual void OnDeliveryPoint();
    virtual void OnGetResourcePoint();

    void ChangeState(WorkerState newState, bool resetIndex);
    bool ArrivedAtWaypoint() const;
    void OverrideCurrentWaypointIndex(int newIndex);
    void AssignLineIndex(int ind) { lineIndex = ind; }
    void Wait(bool shouldWait) { wait = shouldWait; }
    void ToggleTrail(bool isActive);
    void TeleportToEndOfWaypoints(bool isReversed);
    void MakeSpecial() { isSpecial = true; }
    /// Sets the floor and puts the object and all its children on that render layer.
    void SetFloor(int floorIndex, const std::string& renderMask);
    WorkSpot* GetSpot() const;
    /// The spot chosen for it at the front of a line, or null.
    WorkSpot* GetSpotToDeliver() const;
    int CurrentWaypointIndex() const { return currentWaypointIndex; }
    /// Makes `path` the path being walked (lines do this when a worker joins them).
    void SetWaypoints(Waypoints& path);

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    /// "FinishWork" at the end of the work clip ends a cycle that auto-restart began.
    void OnAnimationEvent(std::string_view eventName) override;
    void VisitFields(FieldVisitor& v) override;

protected:
    /// Aims at the point at currentWaypointIndex.
    void ChangeWaypoint();
    /// The point is reached: its effect, then the path's answer.
    void UpdateDirection(bool backwards);
    float HomeMoveSpeed() const;
    void ResetRotationToYaw();
    /// Makes `path` the path being walked; a missing one is logged (`what` names it).
    void TakePath(const Ref<Waypoints>& path, std::string_view what);
    /// The way home: the home spot's return path (or its worker path), from its last point when asked.
    void TakeReturnPath(bool resetIndex);

    int currentFloor = 0;
    bool wait = true;
    bool hasSetup = false;
    bool isSpecial = false;
    Ref<WorkSpot> spotToDeliver;

private:
    int lineIndex = 0;
    std::shared_ptr<Material> trailMat;
    TweenHandle trailFade;
    bool trailFadeShows = false;
};

template <>
struct EnumNames<Worker::WorkerState> {
    static constexpr std::array<std::string_view, 8> names{
        "Idle",     "Working",       "WalkingToFacility", "WalkingLine",
        "IdleLine", "DeliverToSpot", "ReturnToWorkSpot",  "DeliverBlocks"};
};

}  // namespace nw
