// The analysis calls made per trace on every replot: a padded lap buffer of 35050 values.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/analysis.h"

namespace {

// Every benchmark here passes this full length, so the padded tail is filtered and scanned along
// with the lap.
constexpr int kLapBuffer = 35050;

std::vector<double> lapTrace() {
    std::vector<double> x(kLapBuffer);
    // A slow swing of 3000 around 8000 with a 50-amplitude fast ripple on top, so every value lies
    // between 4950 and 11050.
    for (int i = 0; i < kLapBuffer; ++i) x[i] = 8000 + 3000 * std::sin(i * 0.002) + 50 * std::sin(i * 1.7);
    return x;
}

void lowPass(benchmark::State& state) {
    const std::vector<double> x = lapTrace();
    std::vector<double> y(kLapBuffer);
    // Each order registered below (2 and 5) runs as its own benchmark.
    const int order = static_cast<int>(state.range(0));
    for (auto _ : state) {
        platform::Bw_LPF(x.data(), kLapBuffer, 50, 2, order, y.data());
        benchmark::DoNotOptimize(y.data());
    }
}
BENCHMARK(lowPass)->Arg(2)->Arg(5);

void extremesAndMedian(benchmark::State& state) {
    const std::vector<double> x = lapTrace();
    for (auto _ : state) {
        // Reset every iteration so that each pass starts from the same outputs.
        double max = 0, min = 0, median = 0;
        int imax = 0, imin = 0;
        platform::MaxMin1D(x.data(), kLapBuffer, &max, &imax, &min, &imin);
        platform::Median(x.data(), kLapBuffer, &median);
        benchmark::DoNotOptimize(median);
    }
}
BENCHMARK(extremesAndMedian);

}  // namespace
