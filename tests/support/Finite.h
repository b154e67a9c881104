/*
 * Tells whether a vector is free of NaN and infinity.
 */
#pragma once

#include <cmath>

#include "platform/Math.h"

namespace nw::test {

inline bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace nw::test
