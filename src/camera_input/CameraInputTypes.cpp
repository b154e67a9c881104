#include "CameraInputTypes.h"

#include "CameraController.h"
#include "UIChecker.h"
#include "platform/TypeRegistry.h"

namespace nw {

void RegisterCameraInputTypes(TypeRegistry& types) {
    types.RegisterComponent<CameraController>();
    types.RegisterComponent<UIChecker>();
}

}  // namespace nw
