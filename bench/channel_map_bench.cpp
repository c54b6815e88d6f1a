// The circuit coloured by a channel: the largest lap on a real circuit of as many points as a map holds, in two lanes on a
// 600 x 600 map. Each timed step is measured against the bound in the same run: the same discs filled
// straight into an image of the map's size by the raster alone (`ratio`).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <chrono>
#include <cstdio>
#include <vector>

#include "analysis/analysis_state.h"
#include "analysis/channel_map.h"
#include "circuit/circuit_map.h"
#include "graph/lap_plot.h"
#include "largest_lap.h"
#include "map_dots.h"
#include "platform/graph_raster.h"

namespace {

using Clock = std::chrono::steady_clock;
using platform::detail::Dot;
using platform::detail::GraphWidget;

constexpr int kMapPoints = circuit::kMaxMapPoints;  // the most a map holds
constexpr int kMapSide = 600;

long residentBytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * 4096;
}

struct MapScreen {
    largest_lap::Screen& s = largest_lap::screen();
    GraphWidget* map = nullptr;
    QImage image{kMapSide, kMapSide, QImage::Format_RGB32};
    long dotsBytes = 0;  // resident growth of the map's first draw

    MapScreen() {
        auto& m = circuit::mapState;
        const mapdots::Line line = mapdots::monza(kMapPoints, [&](int i, double x, double y) {
            m.mapX[i] = x, m.mapY[i] = y;
        });
        const circuit::Extents& e = line.extents;
        m.circuitMap[0] = {0.0, e.xMax, e.xMin, e.yMax, e.yMin};  // no points yet: the window opens on an empty map
        m.circuitLength = line.length;
        m.circuitLoaded = 1;
        graph::graphState.xAxisDistance = 1;
        graph::plotLapTraces(0);
        platform::testing::fireCtrlEvent(s.panel, ui::PANEL_CRCW, platform::EVENT_LEFT_CLICK);
        platform::setCtrlVal(s.panel, ui::PANEL_DBCH, 1);
        for (auto [attr, v] : {std::pair{platform::CtrlAttr::Width, kMapSide}, {platform::CtrlAttr::Height, kMapSide}})
            platform::setCtrlAttr(s.panel, ui::PANEL_CRC, attr, v);
        platform::deleteGraphPlot(s.panel, ui::PANEL_CRC, -1);
        m.circuitMap[0][0] = kMapPoints;
        // The first dots this map ever holds, so that no storage kept from an earlier draw hides their size.
        const long before = residentBytes();
        platform::testing::fireCtrlEvent(s.panel, ui::PANEL_DBCH, platform::EVENT_COMMIT);
        dotsBytes = residentBytes() - before;
        map = static_cast<GraphWidget*>(platform::testing::controlWidget(s.panel, ui::PANEL_CRC));
        image = QImage(map->size(), QImage::Format_RGB32);
    }
    void paint() { mapdots::paint(*map, image); }
    int dotCount() const { return mapdots::dotCount(*map); }
    // The bound: every disc of the map filled into a blank image of the map's size by the raster.
    double boundSeconds() { return mapdots::rasterSeconds(*map); }
};

MapScreen& mapScreen() {
    static MapScreen s;
    return s;
}

// Times `step` each iteration against the bound measured right after it.
template <typename Step>
void timeAgainstBound(benchmark::State& state, MapScreen& s, Step step) {
    double timed = 0, bound = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        step();
        const double t = std::chrono::duration<double>(Clock::now() - start).count();
        timed += t;
        bound += s.boundSeconds();
        state.SetIterationTime(t);
    }
    state.counters["ratio"] = bound > 0 ? timed / bound : 0.0;
    state.counters["bound_ms"] = 1e3 * bound / double(state.iterations());
    state.counters["dots"] = s.dotCount();
    state.counters["dots_mb"] = double(s.dotsBytes) / (1024.0 * 1024.0);
}

// Delete all, draw the coloured map and paint it whole once.
void drawChannelMap(benchmark::State& state) {
    MapScreen& s = mapScreen();
    timeAgainstBound(state, s, [&] {
        analysis::drawChannelMap(0);
        s.paint();
    });
}
BENCHMARK(drawChannelMap)->UseManualTime()->Unit(benchmark::kMillisecond);

// A repaint of the drawn map, its plotted layer rebuilt as after a resize.
void drawChannelMap_repaint(benchmark::State& state) {
    MapScreen& s = mapScreen();
    analysis::drawChannelMap(0);
    timeAgainstBound(state, s, [&] {
        s.map->plotsChanged();
        s.paint();
    });
}
BENCHMARK(drawChannelMap_repaint)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return largest_lap::runBenchmarks(argc, argv); }
