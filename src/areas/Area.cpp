#include "Area.h"

#include <algorithm>

#include "AreaManager.h"
#include "platform/GameObject.h"

namespace nw {

AreaManager* Area::Manager() const {
    return GetGameObject().GetComponentInParent<AreaManager>();
}

void Area::LoadFacilities(const AreaData& data) {
    const std::size_t count = std::min(data.workersPerFacility.size(), facilities.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (facilities[i]) facilities[i]->SetWorkerAmount(data.workersPerFacility[i]);
    }
}

}  // namespace nw
