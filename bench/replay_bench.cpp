// The live replay on the largest lap (35,000 samples, 14 channels shown) with a 2,000-point circuit: one
// cursor move of the graph, against one replay tick at the slowest speed, where every tick refreshes every
// readout, for a single lap and for a two-run compare; and the tick with the dashboard painted after it.
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>

#include "circuit/circuit_map.h"
#include "core/compare_state.h"
#include "core/run.h"
#include "graph/channel_table.h"
#include "graph/cursor_follow.h"
#include "graph/lap_plot.h"
#include "largest_lap.h"
#include "laps/same_run_compare.h"
#include "platform/graph.h"
#include "platform/testing.h"
#include "platform/ui.h"
#include "replay/live_dashboard.h"
#include "replay/replay_controls.h"
#include "replay/replay_state.h"
#include "replay/replay_tick.h"
#include "ui/panels/graph_panel.h"
#include "ui/panels/live_replay.h"

namespace {

using largest_lap::kRate;
using largest_lap::kSamples;
using largest_lap::Screen;
using largest_lap::screen;
using Clock = std::chrono::steady_clock;

constexpr int kCircuitPoints = 2000;
constexpr double kSlowest = 0.4;  // s a tick: every tick refreshes every readout

// A round circuit of kCircuitPoints points as long as the plotted lap, loaded for the run.
void loadCircuit() {
    const auto& g = graph::graphState;
    const double length = std::max(g.chanVal[0][kSamples - 1], 1.0);
    const double radius = length / (2 * std::numbers::pi);
    auto& m = circuit::mapState;
    m.circuitMap[0] = {double(kCircuitPoints), radius, -radius, radius, -radius};
    m.circuitMap[1] = {length, 0.0, 1.0, 0.0, 0.0};
    for (int i = 0; i < kCircuitPoints; ++i) {
        const double a = 2 * std::numbers::pi * i / (kCircuitPoints - 1);
        m.circuitMap[i + 2] = {radius * std::cos(a), radius * std::sin(a), i % 500 == 0 ? 1.0 : 0.0, 0.0, 0.0};
    }
    m.circuitLength = length;
    m.circuitLoaded = 1;
}

// Run 2 as a copy of run 1, a little slower, compared lap against lap with its pairs filled as the
// compare leaves them.
void twoRunCompare() {
    auto& g = graph::graphState;
    core::Run& r2 = core::run2;
    core::allocateRun(r2);
    const core::Run& r1 = core::run1;
    for (int i = 0; i < kSamples; ++i)
        for (int c = 0; c < core::kSampleColumns; ++c) r2.sample(i, c) = r1.sample(i, c);
    r2.sampleCount = kSamples;
    r2.lapCount = 1;
    r2.lapBound[1] = kSamples;
    r2.baseRate = kRate;
    graph::compareValues.allocate();
    laps::sameRun.allocate();
    for (int k = 0; k < graph::kTraces; ++k)
        for (int i = 0; i < kSamples; ++i) {
            laps::sameRun.refPair[k][i] = g.chanVal[k][i];
            graph::compareValues.refTrace[k][i] = k == 0 ? g.chanVal[0][i] : 0.98 * g.chanVal[k][i];
            graph::compareValues.cmpChanVal[k][i] = graph::compareValues.refTrace[k][i];
        }
    for (int i = 0; i < kSamples; ++i) g.lapX2[i] = 1.02 * g.lapX[i];
    g.refLap = 1;
    g.curLap2 = 1;
    auto& c = core::compare;
    c.compareStage = 2;
    c.overlayActive = 1;
    c.twoRunCompare = 1;
}

void singleLap() {
    core::compare = {};
    graph::graphState.curLap = 1;
}

// The dashboard opened on the lap (and its compare when `compare`), the replay started at the slowest
// speed. Returns the dashboard's panel.
int openReplay(const Screen& s, bool compare) {
    singleLap();
    core::run1.baseRate = kRate;
    graph::plotLapTraces(0);
    loadCircuit();
    if (compare) twoRunCompare();
    replay::Laplive(s.panel, ui::PANEL_LAPLIVE, platform::EVENT_LEFT_CLICK, nullptr, 0, 0);
    const int p = replay::liveReplay.livePanel;
    platform::setCtrlIndex(p, ui::PANEL_20_G1, 0);
    platform::setCtrlIndex(p, ui::PANEL_20_G2, 1);
    if (replay::liveReplay.liveRunning == 1)  // left running at the last exit
        replay::Startlive(p, ui::PANEL_20_START, platform::EVENT_COMMIT, nullptr, 0, 0);
    replay::Startlive(p, ui::PANEL_20_START, platform::EVENT_COMMIT, nullptr, 0, 0);
    replay::liveReplay.liveInterval = kSlowest;
    return p;
}

void closeReplay(int p) {
    replay::Exlive(p, ui::PANEL_20_EXIT2, platform::EVENT_COMMIT, nullptr, 0, 0);
    singleLap();
}

// A replay at the end of its lap (or of both laps) started again from the start.
void restartAtEnd(int p) {
    const auto& r = replay::liveReplay;
    if (r.replayIndex1 < r.lapSamples1 - 1 || r.replayIndex2 < r.lapSamples2 - 1) return;
    for (int k = 0; k < 2; ++k) replay::Startlive(p, ui::PANEL_20_START, platform::EVENT_COMMIT, nullptr, 0, 0);
    replay::liveReplay.liveInterval = kSlowest;
}

void tick(int p) { replay::Lapbase(p, ui::PANEL_20_TIMER, platform::EVENT_TIMER_TICK, nullptr, 0, 0); }

// The mean time of one cursor move on the plotted lap; the cursor steps 0.37 s and wraps at the lap end.
double cursorMoves(const Screen& s, int moves) {
    const double lapEnd = (kSamples - 1.0) / kRate;
    double x = 0.0;
    const auto t0 = Clock::now();
    for (int k = 0; k < moves; ++k) {
        x += 0.37;
        if (x > lapEnd) x -= lapEnd;
        platform::setGraphCursor(s.panel, ui::PANEL_GRAPH, 1, x, 50.0);
        graph::syncCursor();
    }
    return std::chrono::duration<double>(Clock::now() - t0).count() / moves;
}

void syncCursor(benchmark::State& state) {
    Screen& s = screen();
    singleLap();
    graph::plotLapTraces(0);
    loadCircuit();
    for (auto _ : state) cursorMoves(s, 1);
}
BENCHMARK(syncCursor)->Unit(benchmark::kMillisecond);

// ratio: the mean tick over one cursor move of the graph, timed in the same run.
void replayTick(benchmark::State& state) {
    Screen& s = screen();
    singleLap();
    graph::plotLapTraces(0);
    loadCircuit();
    const double bound = cursorMoves(s, 200);
    const int p = openReplay(s, state.range(0) == 1);
    double ticks = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        tick(p);
        ticks += std::chrono::duration<double>(Clock::now() - t0).count();
        state.PauseTiming();
        restartAtEnd(p);
        state.ResumeTiming();
    }
    state.counters["ratio"] = ticks / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1)) / bound;
    state.counters["syncCursor_ms"] = 1000 * bound;
    state.counters["running"] = replay::liveReplay.liveRunning;
    closeReplay(p);
}
BENCHMARK(replayTick)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Every tick followed by the dashboard painted off screen; slowest_ms is the slowest tick and paint.
void replayTickPainted(benchmark::State& state) {
    Screen& s = screen();
    const int p = openReplay(s, state.range(0) == 1);
    auto* dashboard = static_cast<QWidget*>(platform::testing::panelWidget(p));
    QImage image(dashboard->size(), QImage::Format_RGB32);
    double slowest = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        tick(p);
        {
            QPainter painter(&image);
            dashboard->render(&painter);
        }
        slowest = std::max(slowest, std::chrono::duration<double>(Clock::now() - t0).count());
        restartAtEnd(p);
    }
    state.counters["slowest_ms"] = 1000 * slowest;
    closeReplay(p);
}
BENCHMARK(replayTickPainted)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return largest_lap::runBenchmarks(argc, argv); }
