#include "CameraInputTypes.h"

#include "CameraController.h"
#include "FacilityCollider.h"
#include "platform/TypeRegistry.h"

namespace nw {

void RegisterCameraInputTypes(TypeRegistry& types) {
    types.RegisterComponent<CameraController>();
    types.RegisterComponent<FacilityCollider>();
}

}  // namespace nw
