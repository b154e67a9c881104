/*
 * Fits the view's aspect into the target, filling one dimension and centring along the other, with
 * every size raised to at least 1 so no division is by zero.
 */
#include "Viewport.h"

#include <algorithm>

namespace nw {

Viewport FitViewport(int targetWidth, int targetHeight, int viewWidth, int viewHeight) {
    targetWidth = std::max(targetWidth, 1);
    targetHeight = std::max(targetHeight, 1);
    viewWidth = std::max(viewWidth, 1);
    viewHeight = std::max(viewHeight, 1);
    Viewport fit;
    // Compare aspects with integers so equal aspects never leave a one-pixel bar.
    if (static_cast<long long>(targetWidth) * viewHeight > static_cast<long long>(targetHeight) * viewWidth) {
        fit.height = targetHeight;
        fit.width =
            std::max(1, static_cast<int>(static_cast<long long>(targetHeight) * viewWidth / viewHeight));
    } else {
        fit.width = targetWidth;
        fit.height =
            std::max(1, static_cast<int>(static_cast<long long>(targetWidth) * viewHeight / viewWidth));
    }
    // A 1920 by 1080 target gives a 607 by 1080 view at x = 656; the odd spare pixel goes to the
    // right bar.
    fit.x = (targetWidth - fit.width) / 2;
    fit.y = (targetHeight - fit.height) / 2;
    return fit;
}

}  // namespace nw
