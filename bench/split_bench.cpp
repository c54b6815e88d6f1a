// The Split Lap panel's tables on a large run: 199 lap entries over 350,000 samples at 100 Hz, a
// 2,000-point circuit with 20 marked sectors, strip marks S1 and S2 in every lap, and 15 recorded
// channels, each smoothed by its row's low-pass filter.
//  - maxAvgMinTable: the MAX-AVG-MIN table of the run; `ratio` is its time over the lap plot's trace
//    pass (graph::computeTraces) run once per lap in the same run.
//  - splitLapTable: the Split Lap view opened: the table built, the circuit drawn, the panel laid out.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>

#include "app/registration.h"
#include "bench_runtime.h"
#include "channels/channel_state.h"
#include "circuit/circuit_map.h"
#include "core/lap_table.h"
#include "core/run.h"
#include "graph/graph_state.h"
#include "graph/trace_values.h"
#include "laps/compare_entries.h"
#include "laps/lap_state.h"
#include "laps/max_avg_min.h"
#include "platform/testing.h"
#include "platform/ui.h"
#include "ui/ids.h"

namespace {

constexpr int kEntries = 199;
constexpr int kSamples = 350000;
constexpr int kRate = 100;
constexpr int kPoints = 2000;
constexpr int kSectors = 20;

void makeRun() {
    core::allocateRuns();
    graph::allocateGraphState();
    core::Run& run = core::run1;
    const int perLap = kSamples / kEntries;
    run.lapBound[0] = 0;
    for (int L = 1; L <= kEntries; ++L) {
        const int s = (L - 1) * perLap;
        for (int j = 0; j < perLap; ++j) {
            const int i = s + j;
            run.sample(i, 0) = 10.0 * j;
            run.sample(i, 1) = 9000 + 2000 * std::sin(j * 0.01);
            run.sample(i, 2) = 120 + 60 * std::sin(j * 0.005 + L);
            for (int c = 3; c <= 14; ++c) run.sample(i, c) = 100 + 50 * std::sin(j * 0.003 * c);
            run.sample(i, 15) = j >= perLap / 3 && j < 2 * perLap / 3 ? 1 : j >= 2 * perLap / 3 ? 2 : 0;
        }
        run.lapBound[L] = s + perLap;
        run.lapTime[L] = core::splitLapTime(10 * (perLap - 1));
    }
    run.lapCount = kEntries;
    run.sampleCount = kEntries * perLap;
    for (int k = 3; k <= 13; ++k) {
        run.linTable[25 + k] = k - 2;
        run.linTable[k - 1] = 10;
    }
    run.linTable[39] = 12;
    run.linTable[40] = 13;
    run.linTable[52] = run.linTable[53] = 12.94;
    for (int k = 0; k < core::kChannelNames; ++k) run.chanName[k] = "Ch" + std::to_string(k) + "  ";
    core::sampleRate = kRate;
    auto& rows = channels::channelState;
    for (int k = 1; k <= 15; ++k) {
        rows.rowEnable[k] = 1;
        rows.rowFilterOrder[k] = 2;
        rows.rowFilterFreq[k] = 10;
    }
    // A round circuit whose every fifth stretch of points is a marked sector.
    auto& m = circuit::mapState;
    const double r = 500.0;
    m.circuitMap[0] = {double(kPoints), r, -r, r, -r};
    m.circuitMap[1][0] = 2 * M_PI * r;
    for (int i = 0; i < kPoints; ++i) {
        const double a = 2 * M_PI * i / (kPoints - 1);
        m.circuitMap[i + 2][0] = r * std::cos(a);
        m.circuitMap[i + 2][1] = r * std::sin(a);
        const int stretch = i * 2 * kSectors / kPoints;
        m.circuitMap[i + 1][2] = stretch % 2 == 1 ? 1.0 : 0.0;
    }
    m.circuitLoaded = 1;
    graph::graphState.curLap = 2;
}

struct Setup {
    Setup() {
        app::registerProgram();
        makeRun();
    }
};

void maxAvgMinTable(benchmark::State& state) {
    static Setup setup;
    using Clock = std::chrono::steady_clock;
    double tableSeconds = 0, boundSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        laps::nav.splitLapPanel = platform::loadPanel(0, ui::PANEL_9);
        // The bound: the lap plot's pass over every lap.
        const auto b0 = Clock::now();
        for (int L = 1; L <= kEntries; ++L) {
            const graph::LapSpan lap{core::run1.lapBound[L - 1], core::run1.lapBound[L] - core::run1.lapBound[L - 1]};
            graph::gatherLapColumns(lap);
            graph::computeTraces(lap);
        }
        boundSeconds += std::chrono::duration<double>(Clock::now() - b0).count();
        state.ResumeTiming();
        const auto t0 = Clock::now();
        laps::fillMaxAvgMinTable(0);
        tableSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
        state.PauseTiming();
        platform::discardPanel(laps::nav.splitLapPanel);
        state.ResumeTiming();
    }
    state.counters["ratio"] = boundSeconds > 0 ? tableSeconds / boundSeconds : 0;
}
BENCHMARK(maxAvgMinTable)->Unit(benchmark::kMillisecond)->Iterations(3);

void splitLapTable(benchmark::State& state) {
    static Setup setup;
    for (auto _ : state) {
        laps::openSplitLapView();
        state.PauseTiming();
        platform::removePopup(laps::nav.splitLapPanel);
        platform::discardPanel(laps::nav.splitLapPanel);
        state.ResumeTiming();
    }
}
BENCHMARK(splitLapTable)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) { return benchrun::runBenchmarks(argc, argv); }
