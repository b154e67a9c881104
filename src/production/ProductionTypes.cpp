/*
 * Hands the production chain's types to the type registry in one pass, with one explicit call per
 * type. Components and assets go through different calls, and nothing is computed or kept here. A
 * new type needs its header among the includes, directly or through another one, and its own call
 * in the function below.
 */
#include "ProductionTypes.h"

#include "BoatPorter.h"
#include "BrokenMachine.h"
#include "BuilderSpot.h"
#include "CarriedLoadVisual.h"
#include "Character.h"
#include "CharacterVisualSO.h"
#include "ClickResource.h"
#include "DeliveryWorker.h"
#include "DissolveMaterialController.h"
#include "DragWorker.h"
#include "ElevatorFacility.h"
#include "ElevatorManager.h"
#include "ElevatorPoint.h"
#include "ElevatorSpot.h"
#include "EmbalmingSpots.h"
#include "EmbalmingWorkers.h"
#include "Facility.h"
#include "FacilityCollider.h"
#include "FinalFacility.h"
#include "FinalResourceForm.h"
#include "FinalSpot.h"
#include "Floor.h"
#include "FloorManager.h"
#include "GhostSpot.h"
#include "Harvest.h"
#include "HarvestManager.h"
#include "HarvestableSO.h"
#include "HireWorker.h"
#include "IroningClothes.h"
#include "LandingSpawnFacility.h"
#include "LandingSpot.h"
#include "LineVariants.h"
#include "MinerFacility.h"
#include "MoneyFacility.h"
#include "MoneyLayers.h"
#include "MoneySpots.h"
#include "MoneyWorker.h"
#include "OneCycle_WorkSpot.h"
#include "OneCycle_Worker.h"
#include "ResourceDeliveryFacility.h"
#include "ResourceDeliverySpot.h"
#include "ResourceFueledFacility.h"
#include "ResourceFueledWorkspot.h"
#include "ResourcePile.h"
#include "ResourceSpawnFacility.h"
#include "ResourceSpawner.h"
#include "SpawnWorker.h"
#include "SpecialSpawnWorker.h"
#include "StorageFacility.h"
#include "StorageSpot.h"
#include "StorageWorker.h"
#include "TapToFinishWork.h"
#include "Worker.h"
#include "Worker_Builder.h"
#include "platform/TypeRegistry.h"

namespace nw {

void RegisterProductionTypes(TypeRegistry& types) {
    // The plain Point, Worker, WorkSpot and Facility are registered as types of their own, ahead
    // of the classes shown to derive from them, such as MoneyWorker and ResourceFueledFacility.
    types.RegisterComponent<Point>();
    types.RegisterComponent<Waypoints>();
    types.RegisterComponent<Line>();
    // The retrieve line of a final facility is of this type; the counter's spot reserves a place
    // in it before adding a client.
    types.RegisterComponent<DeliveryLine>();
    types.RegisterComponent<SpecialDeliveryLine>();
    types.RegisterComponent<ElevatorLine>();
    types.RegisterComponent<ElevatorPoint>();
    types.RegisterComponent<Worker>();
    types.RegisterComponent<WorkSpot>();
    types.RegisterComponent<GhostSpot>();
    types.RegisterComponent<Facility>();
    types.RegisterComponent<FacilityCollider>();
    types.RegisterComponent<ResourceSpawnFacility>();
    types.RegisterComponent<SpecialResourceSpawnFacility>();
    types.RegisterComponent<ResourceSpawner>();
    types.RegisterComponent<VIPResourceSpawner>();
    // A fuelled facility may refer to two of these: one it takes input from, and an optional one
    // for its output.
    types.RegisterComponent<StorageFacility>();
    types.RegisterComponent<StorageSpot>();
    // Holds the retrieve line where the counter's clients wait, so a full line here keeps the
    // counter from handing over.
    types.RegisterComponent<FinalFacility>();
    types.RegisterComponent<FinalSpot>();
    // Works together with ResourceFueledWorkspot, registered further down: the spot finds this
    // component on its parent facility's object and reports each finished cycle to it.
    types.RegisterComponent<ResourceFueledFacility>();
    // The queue side of the counter; the job itself is done by ResourceDeliverySpot, registered
    // with the embalming chain.
    types.RegisterComponent<ResourceDeliveryFacility>();
    // Its MinimumAmount sets the load of a MoneyWorker.
    types.RegisterComponent<MoneyFacility>();
    // The counter holds its special clients back while this facility's deliver line is full.
    types.RegisterComponent<ElevatorFacility>();
    types.RegisterComponent<ElevatorManager>();
    types.RegisterComponent<FloorManager>();
    types.RegisterComponent<FinalResourceForm>();
    types.RegisterComponent<ClickResource>();
    types.RegisterComponent<TapToFinishWork>();
    // Takes a fuelled spot's blocks once the block cap is reached, if the facility has such a
    // pile.
    types.RegisterComponent<ResourcePile>();
    types.RegisterComponent<DissolveMaterialController>();
    types.RegisterComponent<IroningClothes>();
    types.RegisterComponent<BrokenMachine>();
    types.RegisterComponent<FullStorageWarning>();
    types.RegisterComponent<HireWorker>();
    types.RegisterComponent<Character>();
    types.RegisterComponent<CarriedLoadVisual>();
    // Outfits are registered as an asset, not a component, as are HarvestableSO and DragWorkerSO
    // below.
    types.RegisterAsset<CharacterVisualSO>();

    // Harvesting, fuelled facilities, one-cycle spots and the carriers of area 0.
    types.RegisterComponent<ResourceFueledWorkspot>();
    // The spot and the worker of this pair each set "Speed_Multiplier" to 1 / work time, but on
    // their own animators.
    types.RegisterComponent<OneCycle_WorkSpot>();
    types.RegisterComponent<OneCycle_Worker>();
    types.RegisterComponent<DeliveryWorker>();
    types.RegisterComponent<StorageWorker>();
    types.RegisterComponent<Harvest>();
    types.RegisterComponent<HarvestManager>();
    types.RegisterComponent<DragWorker>();
    types.RegisterComponent<LumberWorker>();
    types.RegisterAsset<HarvestableSO>();
    types.RegisterAsset<DragWorkerSO>();

    // The embalming chain: the counter, its halls and their carriers, the clients.
    types.RegisterComponent<ResourceDeliverySpot>();
    types.RegisterComponent<WrapSpot>();
    types.RegisterComponent<OrgansSpot>();
    types.RegisterComponent<SaltSpot>();
    types.RegisterComponent<EndCycleSpot>();
    types.RegisterComponent<SpawnWorker>();
    types.RegisterComponent<MummyWorker>();
    types.RegisterComponent<OrgansWorker>();
    types.RegisterComponent<SaltWorker>();
    types.RegisterComponent<EndCycleWorker>();
    types.RegisterComponent<LandingSpawnFacility>();
    types.RegisterComponent<LandingSpot>();
    types.RegisterComponent<BoatPorter>();

    // The builder family.
    types.RegisterComponent<MinerFacility>();
    types.RegisterComponent<BuilderSpot>();
    types.RegisterComponent<Worker_Builder>();

    // Floors, the elevator, the special clients and the money side.
    types.RegisterComponent<Floor>();
    types.RegisterComponent<ElevatorSpot>();
    types.RegisterComponent<SpecialSpawnWorker>();
    types.RegisterComponent<VIPSpawnWorker>();
    types.RegisterComponent<MoneyLayers>();
    // MoneyWorker looks for this component on its home spot's object and takes its return path
    // from it.
    types.RegisterComponent<MoneySpot>();
    types.RegisterComponent<NegotiationSpot>();
    types.RegisterComponent<MoneyLaundrySpot>();
    types.RegisterComponent<MoneyWorker>();
}

}  // namespace nw
