/*
 * Registers the UI's component classes with the type registry it is given, in a single function
 * that keeps no state of its own.
 */
#include "UiShellTypes.h"

#include "BoostFeedback.h"
#include "CanvasManager.h"
#include "FakeRvPopup.h"
#include "Flyer.h"
#include "FlyingBoostPopup.h"
#include "HapticsButton.h"
#include "LoadingScreen.h"
#include "ProcessProgress.h"
#include "ResizeUIWorld.h"
#include "Rotator.h"
#include "SaveTransferButtons.h"
#include "SaveWarning.h"
#include "ScreenAfterReset.h"
#include "StatisticsScreen.h"
#include "SwitchFloorButton.h"
#include "Tab.h"
#include "TabManager.h"
#include "TextureAnimation.h"
#include "base/FeedbackText.h"
#include "base/TabScroll.h"
#include "platform/TypeRegistry.h"

namespace nw {

// Each class is named only as a template argument, so it needs its header included above even
// though nothing else here uses it. A new component of this group needs both its include and its
// own line. The list takes in components from the base folder too, such as FeedbackText and
// TabScroll, while TweenableElement is absent because it is a plain struct and not a Component.
void RegisterUiShellTypes(TypeRegistry& types) {
    types.RegisterComponent<CanvasManager>();
    types.RegisterComponent<SwitchFloorButton>();
    types.RegisterComponent<FeedbackText>();
    types.RegisterComponent<ProcessProgress>();
    types.RegisterComponent<BoostFeedback>();
    types.RegisterComponent<FlyingBoostPopup>();
    types.RegisterComponent<FakeRvPopup>();
    types.RegisterComponent<HapticsButton>();
    types.RegisterComponent<TextureAnimation>();
    types.RegisterComponent<Rotator>();
    types.RegisterComponent<ResizeUIWorld>();
    types.RegisterComponent<Flyer>();
    types.RegisterComponent<SaveWarning>();
    types.RegisterComponent<SaveTransferButtons>();
    types.RegisterComponent<StatisticsScreen>();
    types.RegisterComponent<TabScroll>();
    types.RegisterComponent<Tab>();
    types.RegisterComponent<TabManager>();
    types.RegisterComponent<LoadingScreen>();
    types.RegisterComponent<ScreenAfterReset>();
}

}  // namespace nw
