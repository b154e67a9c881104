/*
 * Times NumberFormatter::Format for plain values and for durations, one benchmark per kind of
 * input. Inputs are fixed before each loop, so only the formatting is timed.
 */
#include <benchmark/benchmark.h>

#include "core/base/NumberFormatter.h"

namespace {

// Prices are formatted every frame for every visible label, so these calls are on the hot path.
void BM_FormatValue(benchmark::State& state) {
    const auto number = static_cast<double>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(nw::NumberFormatter::Format(number, nw::NumberFormat::Value));
}
// The inputs have 3, 5, 7 and 13 digits.
BENCHMARK(BM_FormatValue)->Arg(335)->Arg(12345)->Arg(1234567)->Arg(1234567890123);

void BM_FormatValueFontSize(benchmark::State& state) {
    const auto number = static_cast<double>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(nw::NumberFormatter::Format(number, nw::NumberFormat::Value, false, 40.0f));
    }
}
BENCHMARK(BM_FormatValueFontSize)->Arg(12345)->Arg(1234567);

void BM_FormatValueFraction(benchmark::State& state) {
    // Benchmark arguments are integers, so 12.5 is written here instead of passed with Arg.
    for (auto _ : state) benchmark::DoNotOptimize(nw::NumberFormatter::Format(12.5, nw::NumberFormat::Value));
}
BENCHMARK(BM_FormatValueFraction);

void BM_FormatValueHuge(benchmark::State& state) {
    // 1e30 is far beyond the 64-bit integer range, about 9.2e18, so it cannot be an Arg either.
    for (auto _ : state) benchmark::DoNotOptimize(nw::NumberFormatter::Format(1e30, nw::NumberFormat::Value));
}
BENCHMARK(BM_FormatValueHuge);

void BM_FormatTime(benchmark::State& state) {
    const auto seconds = static_cast<double>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(nw::NumberFormatter::Format(seconds, nw::NumberFormat::Time));
}
// 3661 s is 1 h 1 min 1 s, and 90061 s adds a full day to that.
BENCHMARK(BM_FormatTime)->Arg(45)->Arg(3661)->Arg(90061);

void BM_FormatTimeComplete(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(nw::NumberFormatter::Format(90061.0, nw::NumberFormat::Time, true));
    }
}
BENCHMARK(BM_FormatTimeComplete);

}  // namespace
