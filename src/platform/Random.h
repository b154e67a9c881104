#pragma once

#include <cstdint>
#include <random>

namespace nw {

/// Seedable uniform random source. The engine is std::mt19937_64 (its output is fixed by the standard)
/// and the mapping to ranges is our own, so a seed gives the same numbers with every standard library.
/// Not thread-safe: give each thread its own.
class Random {
public:
    explicit Random(std::uint64_t seed = 12345);
    void Seed(std::uint64_t seed);

    /// Uniform in the closed range [min, max]; bounds may be given in either order; min == max returns
    /// min without drawing.
    float Range(float minInclusive, float maxInclusive);
    /// Uniform in the half-open range [min, max), without bias; returns min without drawing when
    /// max <= min.
    int Range(int minInclusive, int maxExclusive);
    /// Uniform in [0, 1], both ends included (24-bit resolution).
    float Value();

private:
    std::uint32_t Next32();

    std::mt19937_64 engine_;
};

}  // namespace nw
