#include "Resource.h"

namespace nw {

void Resource::ChangeState(BodyState newState, Transform* /*newParent*/, ResourceHolder* /*newHolder*/,
                           float /*holderSpeed*/) {
    (void)newState;
}

}  // namespace nw
