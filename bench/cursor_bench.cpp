// The cursor moved across the largest lap (35,000 samples, 14 channels shown, the steering overlay and
// the tyre-pressure overlay open): each move finds the samples under the cursor, redraws the cursor line
// and refills every readout, the overlays' included; no trace is replotted.
#include <chrono>
#include <cmath>
#include <cstring>
#include <string_view>

#include "channels/channel_state.h"
#include "channels/channel_types.h"
#include "channels/config_table.h"
#include "circuit/circuit_map.h"
#include "circuit/map_drawing.h"
#include "core/run.h"
#include "graph/channel_table.h"
#include "graph/cursor_follow.h"
#include "graph/lap_plot.h"
#include "largest_lap.h"
#include "platform/graph.h"
#include "platform/testing.h"
#include "platform/graph_widget.h"
#include "platform/ui.h"
#include "ui/ids.h"
#include "ui/panels/circuit_map.h"
#include "ui/panels/graph_panel.h"

namespace {

using largest_lap::kRate;
using largest_lap::kSamples;
using largest_lap::kShown;
using largest_lap::Screen;
using largest_lap::screen;

// Trace k of the largest lap renamed, so that its row carries the gyro or a tyre pressure.
void rename(int k, std::string_view name) {
    core::Run& r = core::run1;
    std::memcpy(r.datHeader.data() + 6 * (k + 1), name.data(), name.size());
    r.chanName[k] = std::string(name);
    const int type = channels::findChannelType(name, 2, channels::kChannelTypes - 1);
    channels::channelState.chnCfgTable[channels::cfgIndex(channels::kBlockEnable, type)] = 1;
}

// The lap with "Steer" (row 8), "Gyro " (row 7) and the four pressures (rows 9..12), both overlays open.
void openOverlays(const Screen& s) {
    rename(6, "Gyro ");
    constexpr std::string_view kPressures[] = {"Tpfl ", "Tpfr ", "Tprl ", "Tprr "};
    for (int w = 0; w < 4; ++w) rename(8 + w, kPressures[w]);
    core::run1.tyrePressureDivisor = core::kBarDivisor;
    graph::plotLapTraces(0);
    platform::testing::fireCtrlEvent(s.panel, ui::PANEL_GETVISIO, platform::EVENT_COMMIT);
    platform::testing::fireCtrlEvent(s.panel, ui::PANEL_GETTPMS, platform::EVENT_COMMIT);
}

// One cursor move: the cursor steps 0.37 s along the lap and wraps at its end, so the walks start
// from a fresh guess each time.
void syncCursor(benchmark::State& state) {
    Screen& s = screen();
    openOverlays(s);
    const double lapEnd = (kSamples - 1.0) / kRate;
    double x = 0.0;
    for (auto _ : state) {
        x += 0.37;
        if (x > lapEnd) x -= lapEnd;
        platform::setGraphCursor(s.panel, ui::PANEL_GRAPH, 1, x, 50.0);
        graph::syncCursor();
    }
    const auto& g = graph::graphState;
    state.counters["traces"] = kShown;
    state.counters["overlays"] = platform::panelExists(g.visioPanel) + platform::panelExists(g.vtpmsPanel);
}
BENCHMARK(syncCursor)->Unit(benchmark::kMillisecond);

using Clock = std::chrono::steady_clock;

double secondsOf(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

constexpr int kMapPoints = 11667;
constexpr int kSectors = 49;

// The run's circuit: a ring of 11,667 points as long as the largest lap, with 49 sectors along it, drawn
// on the floating map as a loaded run's circuit is.
void loadRingCircuit(const Screen& s) {
    auto& m = circuit::mapState;
    if (m.cmapPanel == 0) m.cmapPanel = platform::loadPanel(s.panel, ui::CMAP);
    graph::graphState.xAxisDistance = 0;
    graph::plotLapTraces(0);
    const auto& g = graph::graphState;
    const double length = g.lapDist[g.lapSamples - 1];
    const double radius = length / (2 * M_PI);
    m.circuitMap[0] = {kMapPoints, radius, -radius, radius, -radius};
    m.circuitMap[1] = {length, 0, 0, 0, 0};
    // Every other stretch of 119 points is a sector: 49 sectors over the first 98 stretches.
    constexpr int kStretch = 119;
    for (int i = 0; i < kMapPoints; ++i) {
        const double a = 2 * M_PI * i / kMapPoints;
        const int stretch = i / kStretch;
        const double mark = stretch % 2 == 1 && stretch < 2 * kSectors ? stretch / 2 + 1 : 0;
        m.circuitMap[i + 2] = {radius * std::cos(a), radius * std::sin(a), mark, 0, 0};
    }
    m.circuitLength = length;
    m.circuitLoaded = 1;
    circuit::drawRunMap(m.cmapPanel, ui::CMAP_GCIRC);
    platform::displayPanel(m.cmapPanel);
}

int mapPlotCount() {
    auto* w = static_cast<platform::detail::GraphWidget*>(
        platform::testing::controlWidget(circuit::mapState.cmapPanel, ui::CMAP_GCIRC));
    return static_cast<int>(w->model().plots().size());
}

// The cursor moves of syncCursor with the run's circuit on the floating map (its cursor follows) against
// the same moves without a circuit, in the same run: `ratio` is their time ratio; the map is not replotted.
void mapCursorMove(benchmark::State& state) {
    Screen& s = screen();
    openOverlays(s);
    loadRingCircuit(s);
    const double length = circuit::mapState.circuitLength;
    const int plotsBefore = mapPlotCount();
    const double lapEnd = (kSamples - 1.0) / kRate;
    double x = 0.0, withMap = 0.0, without = 0.0;
    auto move = [&](bool map, double at) {
        circuit::mapState.circuitLoaded = map ? 1 : 0;
        circuit::mapState.circuitLength = map ? length : 0.0;
        platform::setGraphCursor(s.panel, ui::PANEL_GRAPH, 1, at, 50.0);
        const auto start = Clock::now();
        graph::syncCursor();
        return secondsOf(Clock::now() - start);
    };
    for (auto _ : state) {
        x += 0.37;
        if (x > lapEnd) x -= lapEnd;
        const double t = move(true, x);
        withMap += t;
        state.SetIterationTime(t);
        without += move(false, std::fmod(x + 0.185, lapEnd));
    }
    state.counters["ratio"] = without > 0 ? withMap / without : 0.0;
    state.counters["map_points"] = kMapPoints;
    state.counters["map_replots"] = mapPlotCount() - plotsBefore;
}
BENCHMARK(mapCursorMove)->UseManualTime()->Unit(benchmark::kMillisecond);

// The largest lap plotted and painted with the bands of 49 sectors under it, against the same plot of a
// run without a circuit, in the same run: `ratio` is their time ratio.
void plotLapTraces(benchmark::State& state) {
    Screen& s = screen();
    loadRingCircuit(s);
    double with = 0.0, without = 0.0;
    auto plot = [&](bool sectors) {
        circuit::mapState.circuitLoaded = sectors ? 1 : 0;
        const auto start = Clock::now();
        graph::plotLapTraces(0);
        s.paint();
        return secondsOf(Clock::now() - start);
    };
    for (auto _ : state) {
        const double t = plot(true);
        with += t;
        state.SetIterationTime(t);
        without += plot(false);
    }
    int lines = 0;
    for (int h : circuit::mapState.sectorBandPlots) lines += h > 0;
    circuit::mapState.circuitLoaded = 1;
    graph::plotLapTraces(0);
    for (int h : circuit::mapState.sectorBandPlots) lines += h > 0;
    state.counters["ratio"] = without > 0 ? with / without : 0.0;
    state.counters["sector_starts"] = lines;
}
BENCHMARK(plotLapTraces)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return largest_lap::runBenchmarks(argc, argv); }
