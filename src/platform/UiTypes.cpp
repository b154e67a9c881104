/*
 * Lists the interface component types in a TypeRegistry.
 */
#include "UiTypes.h"

#include "Button.h"
#include "Canvas.h"
#include "CanvasGroup.h"
#include "Image.h"
#include "RectMask.h"
#include "RectTransform.h"
#include "ScrollSnap.h"
#include "Slider.h"
#include "TextLabel.h"
#include "TypeRegistry.h"

namespace nw {

// CreateComponent returns null for a name that was never registered, so a new interface component
// that scene files name needs a line here. Registration must come before such files are loaded.
void RegisterUiTypes(TypeRegistry& types) {
    types.RegisterComponent<RectTransform>();
    types.RegisterComponent<Canvas>();
    types.RegisterComponent<CanvasGroup>();
    types.RegisterComponent<Image>();
    types.RegisterComponent<TextLabel>();
    types.RegisterComponent<Button>();
    types.RegisterComponent<Slider>();
    types.RegisterComponent<RectMask>();
    types.RegisterComponent<ScrollSnap>();
}

}  // namespace nw
