// The same-run compare on two of the largest laps (35,000 samples each, 14 channels shown, every one
// low-pass filtered): a click that draws the compared lap over the reference (the pass, the difference,
// the drawing, the graph painted) on each X base, against the lap plot of the same lap painted in the
// same run; and the distance-base difference alone.
#include <chrono>

#include "core/compare_state.h"
#include "core/run.h"
#include "graph/lap_plot.h"
#include "largest_lap.h"
#include "laps/same_run_compare.h"
#include "platform/graph.h"
#include "ui/panels/graph_panel.h"

namespace {

using largest_lap::kSamples;
using largest_lap::Screen;
using largest_lap::screen;

// Run 1 with a second lap like the first, a little slower.
Screen& twoLaps() {
    Screen& s = screen();
    core::Run& r = core::run1;
    if (r.lapCount == 2) return s;
    for (int i = 0; i < kSamples; ++i) {
        for (int c = 0; c < core::kSampleColumns; ++c) r.sample(kSamples + i, c) = r.sample(i, c);
        r.sample(kSamples + i, 2) = r.sample(i, 2) * 0.98;
    }
    r.sampleCount = 2 * kSamples;
    r.lapCount = 2;
    r.lapBound[2] = 2 * kSamples;
    return s;
}

// The reference drawn alone, as the click before a drawing click leaves the graph: every plot deleted,
// the reference's traces drawn and painted.
void drawReference(Screen& s) {
    auto& g = graph::graphState;
    platform::deleteGraphPlot(g.graphPanel, ui::PANEL_GRAPH, -1);
    core::compare.compareStage = 1;
    g.curLap = g.refLap;
    laps::sameRunLapPass();
    s.paint();
}

// The lap on show kept as the reference on the given base; the graph is then ready for a stage-2 click.
void keepReference(Screen& s, int distance) {
    auto& g = graph::graphState;
    g.xAxisDistance = distance;
    g.curLap = 1;
    core::compare = {};
    graph::plotLapTraces(0);
    s.paint();
    core::compare.overlayActive = 1;
    g.refLap = 1;
    drawReference(s);
}

void stage2Click() {
    auto& g = graph::graphState;
    std::copy(g.lapXRef.begin(), g.lapXRef.begin() + kSamples, g.lapX.begin());
    core::compare.compareStage = 2;
    g.curLap = g.curLap2 = 2;
    laps::sameRunLapPass();
}

void plotLapTraces(benchmark::State& state) {
    Screen& s = twoLaps();
    graph::graphState.xAxisDistance = static_cast<int>(state.range(0));
    graph::graphState.curLap = 1;
    core::compare = {};
    for (auto _ : state) {
        graph::plotLapTraces(0);
        s.paint();
    }
}
BENCHMARK(plotLapTraces)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// ratio: the click over one lap plot of the same lap painted, timed in the same run.
void compareStage2(benchmark::State& state) {
    Screen& s = twoLaps();
    const int distance = static_cast<int>(state.range(0));
    using Clock = std::chrono::steady_clock;
    graph::graphState.xAxisDistance = distance;
    graph::graphState.curLap = 1;
    core::compare = {};
    constexpr int kBoundRuns = 10;
    const auto t0 = Clock::now();
    for (int k = 0; k < kBoundRuns; ++k) {
        graph::plotLapTraces(0);
        s.paint();
    }
    const double bound = std::chrono::duration<double>(Clock::now() - t0).count() / kBoundRuns;
    keepReference(s, distance);
    double clicks = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        stage2Click();
        s.paint();
        clicks += std::chrono::duration<double>(Clock::now() - start).count();
        // The click after a drawing click draws the reference alone again, ready for the next one.
        state.PauseTiming();
        drawReference(s);
        state.ResumeTiming();
    }
    state.counters["ratio"] = clicks / static_cast<double>(state.iterations()) / bound;
}
BENCHMARK(compareStage2)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The distance-base difference of the two laps alone.
void lapDeltaDistance(benchmark::State& state) {
    Screen& s = twoLaps();
    keepReference(s, 1);
    stage2Click();
    for (auto _ : state) laps::computeLapDelta(kSamples, kSamples);
}
BENCHMARK(lapDeltaDistance)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return largest_lap::runBenchmarks(argc, argv); }
