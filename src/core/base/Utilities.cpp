/*
 * Scales a value by a percentage, without clamping or rounding the result.
 */
#include "Utilities.h"

namespace nw {

float Utilities::CalculatePercentage(float value, float percentageAmount) {
    return value * percentageAmount / 100.0f;
}

}  // namespace nw
