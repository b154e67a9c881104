#include "UIChecker.h"

namespace nw {

// The interface model has no hit testing yet, so nothing is over it.
bool UIChecker::IsOverUI() {
    return false;
}

}  // namespace nw
