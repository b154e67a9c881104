#pragma once

#include <memory>

#include "Resource.h"
#include "progression/base/Upgradable.h"

namespace nw {

/// The common base of work spots and workers: something that may hold a resource.
class ResourceHolder : public Upgradable {
public:
    const std::shared_ptr<Resource>& CarriedResource() const { return carriedResource; }
    virtual void FinishWork() {}

protected:
    std::shared_ptr<Resource> carriedResource;
};

}  // namespace nw
