#pragma once

#include <vector>

#include "TweenableElement.h"
#include "platform/Task.h"

namespace nw {

class CanvasGroup;
class Engine;

/// How a screen of TweenableElements builds itself up and takes itself apart, one element at a time.
namespace ElementAnimation {

inline constexpr float kOpenSeconds = 0.3f;
inline constexpr float kCloseSeconds = 0.15f;
inline constexpr float kFadeDelaySeconds = 0.3f;
inline constexpr float kFadeSeconds = 0.5f;
/// The tilt an element opens from and closes to, in degrees about the screen's normal.
inline constexpr float kHiddenTilt = -30.0f;

enum class Rest { Upright, OwnRotation };

/// Every element waits hidden for its turn.
void HideAll(const std::vector<TweenableElement>& elements);
/// Springs the elements open in order, `waitTime` game seconds apart (the last one's wait included).
Task BuildUp(Engine& engine, const std::vector<TweenableElement>& elements, Rest rest, double waitTime);
/// Fades `group` out and folds the elements away, last first, `waitTime` game seconds apart.
Task TakeApart(Engine& engine, CanvasGroup* group, const std::vector<TweenableElement>& elements,
               double waitTime);

}  // namespace ElementAnimation
}  // namespace nw
