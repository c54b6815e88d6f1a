// The slip view over the largest lap (35,000 samples, 14 channels shown) with a real circuit of as many
// points as a map holds. Each timed step is measured against its bound in the same run (`ratio`):
// - a slide step (replot, detection, event map, settings saved) against the lap replotted plus one save
//   of the settings file;
// - the event map drawn whole (road dots, kerbs, event dots) and painted against the same dots filled
//   straight into an image of the graph's size by the raster alone.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <array>
#include <chrono>
#include <vector>

#include "analysis/analysis_state.h"
#include "analysis/brake_events.h"
#include "analysis/slip_view.h"
#include "analysis/view_settings.h"
#include "circuit/circuit_map.h"
#include "core/settings.h"
#include "graph/lap_plot.h"
#include "largest_lap.h"
#include "map_dots.h"
#include "platform/files.h"
#include "platform/graph_raster.h"
#include "platform/resource.h"
#include "ui/ids.h"
#include "ui/panels/circuit_map.h"
#include "support/drives.h"

namespace {

using Clock = std::chrono::steady_clock;
using largest_lap::kSamples;
using platform::detail::Dot;
using platform::detail::GraphWidget;

constexpr int kMapPoints = circuit::kMaxMapPoints;  // the most a map holds
constexpr int kCycle = 1000;                        // samples from one braking point to the next
constexpr int kBarePanel = 9101;                    // a panel with one bare graph, for the platform's share
constexpr int kBareGraph = 1;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Engine and road speed of a lap that accelerates at 30 km/h/s through two gears and brakes as hard every
// 10 s, with a wheel spinning halfway up each straight and locking halfway through each braking.
void shapeLap() {
    core::Run& r = core::run1;
    for (int i = 0; i < kSamples; ++i) {
        const int k = i % kCycle;
        double speed = 80, blip = 0;
        if (k < 300) {
            speed = 80 + 0.3 * k;
            if (k >= 150 && k < 170) blip = 3000 * (1 - std::abs(k - 160) / 10.0);
        } else if (k < 600) {
            speed = 170 - 0.3 * (k - 300);
            if (k >= 450 && k < 470) blip = -3000 * (1 - std::abs(k - 460) / 10.0);
        }
        const double ratio = speed < 140 ? 60 : speed < 200 ? 45 : 35;
        r.sample(i, 1) = speed * ratio + blip;
        r.sample(i, 2) = speed;
    }
}

struct SlipScreen {
    testsupport::TempDrives drives;
    largest_lap::Screen& s = largest_lap::screen();
    GraphWidget* map = nullptr;
    QImage image;

    SlipScreen() {
        platform::makeFolders(core::dataFolderPath("Chncfg"));
        shapeLap();
        auto& m = circuit::mapState;
        const mapdots::Line line = mapdots::monza(kMapPoints, [&](int i, double x, double y) {
            m.circuitMap[i + 2] = {x, y, 0, 0, 0};
        });
        const circuit::Extents& e = line.extents;
        m.circuitMap[0] = {double(kMapPoints), e.xMax, e.xMin, e.yMax, e.yMin};
        m.circuitLength = line.length;
        m.circuitLoaded = 1;
        m.cmapPanel = platform::loadPanel(s.panel, ui::CMAP);
        graph::graphState.xAxisDistance = 1;
        analysis::openSlipView();
        map = static_cast<GraphWidget*>(platform::testing::controlWidget(s.panel, ui::PANEL_SLIP));
        image = QImage(map->size(), QImage::Format_RGB32);
    }
    void paintMap() { mapdots::paint(*map, image); }
    int dotCount() const { return mapdots::dotCount(*map); }
    static int events(const analysis::EventTable& t) {
        return static_cast<int>(std::count_if(t.begin(), t.end(), [](const auto& e) { return e.x > 0; }));
    }
    // The bound of the map: every dot of it filled into a blank image of the graph's size by the raster.
    double rasterSeconds() { return mapdots::rasterSeconds(*map); }
    // The platform's own share of the map: the same dots handed one by one to an empty bare graph of the
    // same size by plotOval.
    double platformSeconds() {
        static const int bare = [&] {
            platform::addPanelDef({.id = kBarePanel,
                                   .title = "dots",
                                   .width = map->width() + 16,
                                   .height = map->height() + 16,
                                   .controls = {{.id = kBareGraph,
                                                 .kind = platform::Kind::Graph,
                                                 .rect = {8, 8, map->width(), map->height()}}}});
            return platform::loadPanel(0, kBarePanel);
        }();
        std::vector<Dot> dots;
        map->model().forEachDot([&](const Dot& d) { dots.push_back(d); });
        const auto start = Clock::now();
        for (const Dot& d : dots)
            platform::plotOval(bare, kBareGraph, d.cx - d.rx, d.cy - d.ry, d.cx + d.rx, d.cy + d.ry, d.colour,
                               d.colour);
        const double t = seconds(Clock::now() - start);
        platform::deleteGraphPlot(bare, kBareGraph, -1);
        return t;
    }
    // The bound of a slide step: the lap replotted and the settings file written once.
    static double replotAndSaveSeconds() {
        const auto start = Clock::now();
        graph::plotLapTraces(0);
        analysis::saveViewSettings();
        return seconds(Clock::now() - start);
    }
};

SlipScreen& slipScreen() {
    static SlipScreen s;
    return s;
}

// One step of slide 0 (braking), 1 (acceleration) or 2 (lateral offset), moved back and forth between two
// values as a drag does, through the slide's own callback.
void slipSlideStep(benchmark::State& state) {
    SlipScreen& s = slipScreen();
    const int slide = static_cast<int>(state.range(0));
    const int control = std::array{ui::PANEL_BRK, ui::PANEL_ACC, ui::PANEL_ALAT}[slide];
    const std::array<double, 2> values = std::array{std::array{-13.0, -14.0}, std::array{12.0, 13.0},
                                                    std::array{0.0, 0.1}}[slide];
    double timed = 0, bound = 0;
    int step = 0;
    for (auto _ : state) {
        platform::setCtrlVal(s.s.panel, control, values[step++ % 2]);
        const auto start = Clock::now();
        platform::testing::fireCtrlEvent(s.s.panel, control, platform::EVENT_VAL_CHANGED);
        const double t = seconds(Clock::now() - start);
        timed += t;
        bound += SlipScreen::replotAndSaveSeconds();
        state.SetIterationTime(t);
    }
    state.counters["ratio"] = bound > 0 ? timed / bound : 0.0;
    state.counters["bound_ms"] = 1e3 * bound / double(state.iterations());
    state.counters["lockups"] = SlipScreen::events(analysis::events.lockupEvents);
    state.counters["slips"] = SlipScreen::events(analysis::events.slipEvents);
}
BENCHMARK(slipSlideStep)->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond);

// The whole event map drawn (every plot of the graph replaced) and painted once.
void drawEventMap(benchmark::State& state) {
    SlipScreen& s = slipScreen();
    double timed = 0, bound = 0, painting = 0, adding = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        analysis::drawEventMap(0, 0.0);
        const auto drawn = Clock::now();
        s.paintMap();
        const double t = seconds(Clock::now() - start);
        painting += seconds(Clock::now() - drawn);
        timed += t;
        bound += s.rasterSeconds();
        adding += s.platformSeconds();
        state.SetIterationTime(t);
    }
    state.counters["ratio"] = bound > 0 ? timed / bound : 0.0;
    state.counters["bound_ms"] = 1e3 * bound / double(state.iterations());
    state.counters["plot_ms"] = 1e3 * adding / double(state.iterations());
    state.counters["paint_ms"] = 1e3 * painting / double(state.iterations());
    state.counters["dots"] = s.dotCount();
    int events = 0;
    for (const auto& p : s.map->model().plots()) events += p.kind == platform::detail::PlotKind::Oval;
    state.counters["event_dots"] = events;
}
BENCHMARK(drawEventMap)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return largest_lap::runBenchmarks(argc, argv); }
