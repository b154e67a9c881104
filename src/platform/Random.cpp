#include "platform/Random.h"

#include <algorithm>
#include <utility>

namespace nw {

Random::Random(std::uint64_t seed) : engine_(seed) {}

void Random::Seed(std::uint64_t seed) {
    engine_.seed(seed);
}

std::uint32_t Random::Next32() {
    return static_cast<std::uint32_t>(engine_() >> 32);
}

float Random::Value() {
    // 24 bits fit a float's mantissa exactly; dividing by 2^24 - 1 reaches both 0 and 1.
    const auto bits = static_cast<std::uint32_t>(engine_() >> 40);
    return static_cast<float>(bits) / 16777215.0f;
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (minInclusive == maxInclusive) return minInclusive;
    if (minInclusive > maxInclusive) std::swap(minInclusive, maxInclusive);
    const float u = Value();
    // Weighted form: exact at both ends and no overflow for ranges wider than FLT_MAX.
    const float value = minInclusive * (1.0f - u) + maxInclusive * u;
    return std::clamp(value, minInclusive, maxInclusive);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Lemire's multiply-and-reject: unbiased, and a division only on the rare near-rejection path.
    std::uint64_t product = static_cast<std::uint64_t>(Next32()) * span;
    auto low = static_cast<std::uint32_t>(product);
    if (low < span) {
        const std::uint32_t threshold = static_cast<std::uint32_t>(-span) % span;
        while (low < threshold) {
            product = static_cast<std::uint64_t>(Next32()) * span;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) +
                            static_cast<std::int64_t>(product >> 32));
}

}  // namespace nw
