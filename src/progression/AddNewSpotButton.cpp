#include "AddNewSpotButton.h"

#include "production/Facility.h"

namespace nw {

void AddNewSpotButton::Setup(Facility& facility) {
    preparedFor = Ref<const Facility>(&facility);
    ++setups;
}

}  // namespace nw
