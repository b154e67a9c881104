#include "CameraInputTypes.h"

#include "CameraController.h"
#include "FacilityCollider.h"
#include "KeyboardCamera.h"
#include "platform/TypeRegistry.h"

namespace nw {

void RegisterCameraInputTypes(TypeRegistry& types) {
    types.RegisterComponent<CameraController>();
    types.RegisterComponent<FacilityCollider>();
    types.RegisterComponent<KeyboardCamera>();
}

}  // namespace nw
