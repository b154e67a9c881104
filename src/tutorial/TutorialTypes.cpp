/*
 * Makes the tutorial's manager and step classes known to the given type registry, one registration
 * each.
 */
#include "TutorialTypes.h"

#include "TutorialManager.h"
#include "TutorialStep.h"
#include "platform/TypeRegistry.h"

namespace nw {

void RegisterTutorialTypes(TypeRegistry& types) {
    types.RegisterComponent<TutorialManager>();
    types.RegisterComponent<TutorialStep>();
}

}  // namespace nw
