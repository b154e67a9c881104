#include "UiShellTypes.h"

#include "CanvasManager.h"
#include "SaveWarning.h"
#include "base/FeedbackText.h"
#include "platform/TypeRegistry.h"

namespace nw {

void RegisterUiShellTypes(TypeRegistry& types) {
    types.RegisterComponent<CanvasManager>();
    types.RegisterComponent<FeedbackText>();
    types.RegisterComponent<SaveWarning>();
}

}  // namespace nw
