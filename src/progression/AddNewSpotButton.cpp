#include "AddNewSpotButton.h"

#include <utility>

namespace nw {

void AddNewSpotButton::Setup(Ref<const Facility> facility) {
    preparedFor = std::move(facility);
    ++setups;
}

}  // namespace nw
