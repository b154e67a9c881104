/*
 * Makes the camera and touch components known to the type registry, with one RegisterComponent
 * call per class; a component added to this group gets its own line here.
 */
#include "CameraInputTypes.h"

#include "CameraController.h"
#include "InputManager.h"
#include "KeyboardCamera.h"
#include "PinchAndZoomPerspective.h"
#include "UIChecker.h"
#include "platform/Camera.h"
#include "platform/TypeRegistry.h"

namespace nw {

void RegisterCameraInputTypes(TypeRegistry& types) {
    types.RegisterComponent<CameraController>();
    types.RegisterComponent<KeyboardCamera>();
    types.RegisterComponent<UIChecker>();
    types.RegisterComponent<PinchAndZoomPerspective>();
    types.RegisterComponent<InputManager>();
}

}  // namespace nw
