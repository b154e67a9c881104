#pragma once

#include <string>
#include <vector>

#include "FacilityCollider.h"
#include "core/base/FacilityType.h"
#include "core/base/GameArea.h"
#include "platform/Component.h"
#include "platform/FieldVisitor.h"
#include "platform/Ref.h"
#include "platform/Task.h"
#include "progression/base/FacilityUpgradeViews.h"

namespace nw {

class GameObject;
class Line;
class MeshRenderer;
class WorkSpot;
class WorkSpotsValues;
class Worker;

/// One step of a production chain: an ordered row of work spots, the line in front of it and the
/// link to the next step. It answers the lines whether a spot is ready, decides which spots are
/// unlocked, shows the ghost of the next spot to buy and breaks machines at random.
class Facility : public Component {
    NW_COMPONENT(Facility)
public:
    using FacilityType = nw::FacilityType;

    std::string facilityName;
    std::string icon;
    FacilityType facilityType = FacilityType::None;
    /// The spots in a fixed order; a spot's position is its index.
    std::vector<Ref<WorkSpot>> workSpots;
    Ref<Line> deliverLine;
    Ref<Line> specialDeliveryLine;
    /// The next step of the chain; none for the last step.
    Ref<Facility> deliverFacility;
    Ref<WorkSpot> ghostSpot;
    /// Set by the area on creation.
    Ref<GameArea> parentArea;
    bool autoRestart = false;
    int index = 0;
    Ref<SpotUnlockScreen> facilityUpgradesScreen;
    Ref<FacilityCollider> facilityCollider;
    float baseMovementSpeed = 0.0f;
    float timeToBreakMachine = 60.0f;
    int brokenSpotMaxAmount = 0;
    /// Renderers of the ghost shown; copied from the ghost's GhostSpot.
    std::vector<Ref<MeshRenderer>> mesh;

    // Overridable, in slot order.
    virtual float BaseMovementSpeed() const { return baseMovementSpeed; }
    virtual bool Is_Fully_Unlocked() const;
    void Awake() override;
    void Start() override;
    /// Unlocks `workers` more spots (callers pass 1).
    virtual void AddNewWorker(int workers);
    /// The first ready spot finishes its cycle.
    virtual void EndIndividualWork();
    /// Every spot holding a resource with a final form ends that form's cycle.
    virtual void EndAllWork();
    virtual void OnFirstInDeliveryLine(Worker& firstInLine, Line& line);
    virtual void AdvanceDeliveryLine();
    /// Whether any spot is ready; `value` is read by variants (an amount, a floor).
    virtual bool HasSpotReady(float value);
    /// The first ready spot, reserved; null when none is ready.
    virtual WorkSpot* ChooseSpot();
    virtual void ActiveModel(bool withEffect);
    /// Price in silver coins of spot `index`: the global WorkerAmount value.
    virtual int GetWorkerSpotPrice(const WorkSpotsValues* values, int spotIndex);
    virtual bool CanBreakWorkspot();

    void InitializeWorkSpots(int unlockedWorkers);
    void AssignDeliveryLine(Worker& deliverer);
    void AssignSpecialDeliveryLine(Worker& deliverer);
    void SetFloorLevel(int floorIndex) { floorLevel = floorIndex; }
    WorkSpot* FirstWorkspot() const;
    bool HasAWorkspotFinishedWork();
    void SetWorkSpotsGhost();
    void CheckGhostSpotcolor();
    /// Marks that some spot finished a cycle; true the first time.
    bool MarkFirstWorkspotCompleted();
    /// Spots bought but not unlocked yet (a spawner unlocks after its camera move).
    virtual int PendingUnlocks() const { return 0; }

    int Worker_Amount() const { return workerAmount; }
    float BaseWorkTime() const { return baseWorkTime; }
    SpotPurchaseButton* GetAddNewSpotButton() const;
    int FloorLevel() const { return floorLevel; }
    int ResourceLimit() const { return resourceLimit; }
    int CurrentResources() const { return currentResources; }

    void FixedUpdate() override;
    void VisitFields(FieldVisitor& v) override;

protected:
    /// Unlocks the spot at position Worker_Amount.
    void UnlockOneSpot();
    /// Centres the camera on the next spot, waits 0.8 s, then unlocks it.
    Task UnlockWithCameraFocus();

    Ref<SpotPurchaseButton> addNewSpotButton;
    float timeCount = 0.0f;
    float baseWorkTime = 0.0f;
    int floorLevel = 0;
    bool hasSetup = false;
    Ref<GameObject> model1;
    Ref<GameObject> model2;
    int workerAmount = 0;

private:
    void BreakdownCountdown(float step);
    /// The spots the scene has active: the workers before a save or the player changes them.
    int CountSceneWorkers() const;
    /// Says at first activation when this facility has more workers than the next queue has places.
    void WarnOfShortQueue() const;

    float breakCounter = 0.0f;
    int resourceLimit = 0;
    int currentResources = 0;
    bool firstWorkspotCompleted = false;
};

}  // namespace nw
