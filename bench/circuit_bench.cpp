// Circuit maps: a closed map computed and drawn from the longest lap (35,000 samples, 11,668 points) whose
// closing spends all its 1000 steps, and the same map drawn as a stored map; as the bound, one integration
// of those points (heading, sine, cosine) and one draw of them.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "circuit/circuit_map.h"
#include "circuit/map_compute.h"
#include "circuit/map_drawing.h"
#include "platform/graph.h"
#include "platform/resource.h"
#include "platform/testing.h"
#include "platform/ui.h"

namespace {

using namespace circuit;

constexpr int kSamples = 35000;
constexpr int kMapPanel = 9001;
constexpr int kMapGraph = 1;

// A steady lap turning 5.5 rad: one drift step moves its total turn by more than the closing window, so
// the closing jumps over the window and back until its 1000 steps are spent.
struct Lap {
    std::vector<double> distance, speed, lateral;
    Lap() {
        for (int i = 0; i < kSamples; ++i) {
            distance.push_back(0.4 * i);
            speed.push_back(120 + 40 * std::sin(i * 0.001));
            lateral.push_back(0);
        }
        for (int i = 0; i < kSamples; ++i)
            lateral[i] = 5.5 / (0.4 * (kSamples - 1)) * speed[i] * speed[i] / kLateralFactor;
    }
    LapTraces traces() const { return {distance.data(), speed.data(), lateral.data(), kSamples, true}; }
};

const Lap& lap() {
    static const Lap l;
    return l;
}

// A panel with one map graph the size of the Circuit Mapping panel's.
int mapPanel() {
    static int panel = [] {
        platform::addPanelDef(
            {.id = kMapPanel,
             .title = "map",
             .width = 630,
             .height = 630,
             .controls = {{.id = kMapGraph, .kind = platform::Kind::Graph, .rect = {8, 8, 616, 616}}}});
        const int p = platform::loadPanel(0, kMapPanel);
        platform::displayPanel(p);
        return p;
    }();
    return panel;
}

// Paints the map graph whole into an image, as the window system would have it paint.
void paintMap() {
    auto* widget = static_cast<QWidget*>(platform::testing::controlWidget(mapPanel(), kMapGraph));
    static QImage image(widget->size(), QImage::Format_RGB32);
    widget->render(&image);
    benchmark::DoNotOptimize(image.constBits());
}

void computeClosedMap() {
    mapCalc.headingDrift = 0;
    computeMapPoints(lap().traces(), MapSettings{.gain = 1, .antiClockwise = true}, 1);
}

void circuitMap_computeAndDraw(benchmark::State& state) {
    for (auto _ : state) {
        computeClosedMap();
        drawComputedMap(mapPanel(), kMapGraph, mapState.mapCount - 1);
        paintMap();
    }
    if (mapCalc.lastClosingSteps != kClosingLimit) state.SkipWithError("the closing did not spend its steps");
    state.counters["points"] = mapState.mapCount;
}
BENCHMARK(circuitMap_computeAndDraw)->Unit(benchmark::kMillisecond);

void circuitMap_storedDraw(benchmark::State& state) {
    computeClosedMap();
    const int n = mapState.mapCount - 1;
    const Extents e = pointExtents(n);
    mapState.circuitMap[0] = {double(n), e.xMax, e.xMin, e.yMax, e.yMin};
    mapState.circuitMap[1] = {4000, 0, 1, 0, 0};
    for (int i = 0; i < n; ++i)  // a sector every 1000 points
        mapState.circuitMap[i + 2] = {mapState.mapX[i], mapState.mapY[i], double((i / 1000) % 2), 0, 0};
    for (auto _ : state) {
        drawStoredMap(mapPanel(), kMapGraph);
        paintMap();
    }
}
BENCHMARK(circuitMap_storedDraw)->Unit(benchmark::kMillisecond);

// The bound: one pass of heading, sine and cosine over the points, and one draw of them.
void circuitMap_boundIntegrateAndDraw(benchmark::State& state) {
    computeClosedMap();
    const int n = mapState.mapCount;
    const auto& s = mapCalc.mapDist;
    const auto& c = mapCalc.mapCurvature;
    std::vector<double> h(n), x(n), y(n);
    for (auto _ : state) {
        for (int k = 1; k < n; ++k) {
            const double step = s[k] - s[k - 1];
            h[k] = h[k - 1] + c[k] * step;
            x[k] = x[k - 1] + step * std::cos(h[k]);
            y[k] = y[k - 1] + step * std::sin(h[k]);
        }
        benchmark::DoNotOptimize(x.data());
        benchmark::DoNotOptimize(y.data());
        drawComputedMap(mapPanel(), kMapGraph, n - 1);
        paintMap();
    }
}
BENCHMARK(circuitMap_boundIntegrateAndDraw)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    platform::initRuntime(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
