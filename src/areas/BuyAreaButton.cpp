#include "BuyAreaButton.h"

#include "AreaManager.h"

namespace nw {

void BuyAreaButton::Setup(AreaManager& area) {
    preparedFor = Ref<const AreaManager>(&area);
    ++setups;
}

}  // namespace nw
