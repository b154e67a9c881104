#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ResourceHolder.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Task.h"

namespace nw {

class Animator;
class BrokenMachine;
class Collider;
class Facility;
class Line;
class FeedbackText;
class GameArea;
class GameObject;
class ParticleSystem;
class Transform;
class UpgradeButton;
class Waypoints;
class Worker;

/// One station of a facility with one stationed worker: receives what a delivering worker brings,
/// works on it, pays the step's money, waits for room at the next facility and hands the result to
/// its worker. Also an upgradable with its own level, and a locked spot is bought through it.
class WorkSpot : public ResourceHolder {
    NW_COMPONENT(WorkSpot)
public:
    // Fields a fixed step and the readiness checks read come first, together.
    Ref<Facility> parentFacility;
    Ref<Worker> worker;
    float workProgress = 0.0f;

protected:
    bool isDuringWorkProcess = false;

private:
    bool workFinished = false;
    bool isAvailable = false;  // set on creation: a locked spot that never woke is not ready
    bool isBroken = false;
    float timeCount = 0.0f;

protected:
    Ref<Animator> anim;

public:
    Ref<Waypoints> deliveryPath;
    Ref<Waypoints> workerPath;
    Ref<Waypoints> returnPath;
    Ref<ParticleSystem> buyFx;
    Ref<ParticleSystem> upgradeFx;
    Ref<ParticleSystem> brokenFx;
    Ref<GameObject> objectToGhost;
    bool is_Unlocked = false;
    Ref<FeedbackText> feedbackTextPrefab;
    Ref<BrokenMachine> brokenMachine;
    int index = 0;

    bool Work_Finished() const { return workFinished; }
    bool Is_Available() const { return isAvailable; }
    int Resource_Amount() const { return resourceAmount; }
    bool Is_Broken() const { return isBroken; }
    bool isWorking() const { return isDuringWorkProcess && !workFinished; }

    // Upgradable overrides.
    void Setup() override;
    /// The table's price times the spot's position + 1.
    float PriceOfLevel(int level) const override;
    /// Buys levels of an unlocked spot; a locked spot is bought itself, one whatever the count.
    void DoUpgrades(int count, UpgradeButton* button) override;
    bool IsUpgradableUnlocked() override { return is_Unlocked; }
    int UpgradablePrice() override;
    void Check() override {}
    void FinishWork() override;

    // Overridable, in slot order.
    virtual float WorkTime() const;
    virtual float MoveSpeed() const;
    void Awake() override;
    virtual void Init() {}
    virtual void UpdateAnimationMultiplier();
    virtual void Receive(std::shared_ptr<Resource> resource);
    virtual void Receive(int amount);
    virtual void SetupFacility(Facility& facility);
    virtual void EndDelivery();
    virtual void OnFirstWorkCompleted() {}
    virtual Task WaitForAvailability();
    virtual void OnDeliverSpotAvailable();
    virtual void AutoRestart();
    virtual bool AutoRestartCondition() const;
    virtual void Break();
    /// Whether a breakdown roll in [0, 100] breaks this spot at its level.
    bool BreaksOnRoll(float roll) const;
    virtual bool IsReady() const;
    virtual void ActiveModel(bool withEffect);

    void ResetWorker();
    WorkSpot* Choose();
    void UpdateCollider();
    void ShowFeedback(float value);
    /// The player tapped the spot: a broken spot is fixed.
    void OnTap() override;

    void FixedUpdate() override;
    void OnDestroy() override;
    void VisitFields(FieldVisitor& v) override;

protected:
    virtual void Fix();
    /// Waits, checking now and then once per frame, until the next facility's `queue` has room (or,
    /// without that queue, a ready spot), then hands over.
    Task WaitForRoomThenHandOver(Ref<Line> Facility::*queue);
    /// The area of the spot's facility, or null.
    GameArea* Area() const;
    /// An analytics event name: {0} area number, {1} floor name, {2} facility name, {3} spot number.
    std::string DesignEventName(std::string_view format) const;
    void SetWorkFinished(bool value) { workFinished = value; }
    void SetAvailable(bool value) { isAvailable = value; }
    void SetResourceAmount(int value) { resourceAmount = value; }
    void SetBroken(bool value) { isBroken = value; }

    Ref<Transform> resourceSocket;
    Ref<Transform> characterSocket;
    Ref<Collider> machineCollider;
    std::vector<Ref<GameObject>> models;
    int intervalToActivateModels = 5;

private:
    int resourceAmount = 0;
    Vector3 workerDefaultRot{0.0f};
    Subscription floorSubscription;
};

}  // namespace nw
