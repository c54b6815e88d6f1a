// The lap graph's hot paths: a full replot of 17 traces of 35,000 points on a graph 1600 pixels wide, a
// cursor move over it, and, as the bound to compare them with, painting the reduced traces alone.
#include <benchmark/benchmark.h>

#include "bench_runtime.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/graph_raster.h"
#include "platform/graph_widget.h"

namespace {

using platform::detail::GraphWidget;
using platform::detail::Plot;

// The sizes every benchmark here shares: 17 traces of 35,000 points, painted into a 1600 by 600
// image.
constexpr int kTraces = 17;
constexpr int kPoints = 35000;
constexpr int kWidth = 1600;
constexpr int kHeight = 600;

// Each x steps 0.01, so x runs from 0 to 349.99. Trace t is centred on 6t, and the two sines add
// at most 3.8 either way. So trace 0 spans about -3.8 to 3.8 and trace 16 about 92.2 to 99.8, all
// within the manual axis of -7 to 105 that Graph sets.
struct Lap {
    std::vector<double> x;
    std::vector<std::vector<double>> y;
    Lap() : x(kPoints), y(kTraces, std::vector<double>(kPoints)) {
        for (int i = 0; i < kPoints; ++i) x[i] = i * 0.01;
        for (int t = 0; t < kTraces; ++t)
            for (int i = 0; i < kPoints; ++i)
                y[t][i] = 6 * t + 3 * std::sin(i * 0.003 * (t + 1)) + 0.8 * std::sin(i * 1.3 + t);
    }
};

// The lap is built on the first call and then shared, so generating its 595,000 y values stays
// outside every timed loop.
const Lap& lap() {
    static const Lap l;
    return l;
}

// Masking keeps each colour within 24 bits; for example, t = 0 gives 0x305070 and t = 1 gives
// 0x3F5FA7.
int traceColour(int t) { return (t * 0x0F0F37 + 0x305070) & 0xFFFFFF; }

// Each trace's points go into the model through setTracePoints before the plot is added. Trace 3
// is the only fat line, which reducedPolylinesOnly matches with a pen width of 3.
void plotLap(GraphWidget& g) {
    for (int t = 0; t < kTraces; ++t) {
        Plot p;
        p.colour = traceColour(t);
        p.plotStyle = t == 3 ? platform::PlotStyle::FatLine : platform::PlotStyle::ThinLine;
        g.model().setTracePoints(p, lap().x.data(), lap().y[t].data(), kPoints);  // as plotXY does
        g.addPlot(std::move(p));
    }
}

// Fixing the left Y axis by hand keeps the scale independent of the data. The constructor also
// plots and paints once, so each benchmark starts from a graph that is already drawn.
struct Graph {
    GraphWidget widget{nullptr, 17, false};
    QImage image{kWidth, kHeight, QImage::Format_RGB32};
    Graph() {
        widget.resize(kWidth, kHeight);
        auto& y = widget.model().axis(platform::Axis::LeftY);
        y.mode = platform::ScaleMode::Manual;
        y.min = -7;
        y.max = 105;
        plotLap(widget);
        paint();
    }
    void paint() {
        QPainter p(&image);
        widget.paint(p);
    }
};

// Passing -1 to deletePlot clears the graph before all 17 traces are added and painted again, so
// each iteration pays for the whole replot.
void fullReplot(benchmark::State& state) {
    Graph g;
    for (auto _ : state) {
        g.widget.deletePlot(-1);
        plotLap(g.widget);
        g.paint();
    }
}
BENCHMARK(fullReplot)->Unit(benchmark::kMillisecond);

void cursorMove(benchmark::State& state) {
    Graph g;
    // The transform is read once and reused for every cursor placement.
    const platform::detail::Transform t = g.widget.transform();
    platform::detail::Cursor& cursor = *g.widget.model().cursor(1);
    double x = 0;
    for (auto _ : state) {
        // The cursor steps 0.37 and wraps once x passes 340, so it stays inside the lap's x range.
        x = x > 340 ? 0 : x + 0.37;
        g.widget.model().placeCursor(cursor, x, 50, t);
        g.widget.overlayChanged();
        g.paint();
    }
}
BENCHMARK(cursorMove)->Unit(benchmark::kMillisecond);

// The lap graph's own cursor move: the cursor line is a plot, deleted and drawn again at every step.
void cursorMoveWithLine(benchmark::State& state) {
    Graph g;
    const platform::detail::Transform t = g.widget.transform();
    platform::detail::Cursor& cursor = *g.widget.model().cursor(1);
    double x = 0;
    int line = 0;
    for (auto _ : state) {
        x = x > 340 ? 0 : x + 0.37;
        g.widget.model().placeCursor(cursor, x, 50, t);
        // The value returned by addPlot below is kept in line, so the next step deletes the line
        // drawn by this one.
        g.widget.deletePlot(line);
        Plot p;
        p.kind = platform::detail::PlotKind::Line;
        p.colour = 0xFFFFFF;
        // The line spans -7 to 105, the full manual Y range.
        const double xs[] = {x, x}, ys[] = {-7, 105};
        p.setPoints(xs, ys, 2);
        line = g.widget.addPlot(std::move(p));
        g.paint();
    }
}
BENCHMARK(cursorMoveWithLine)->Unit(benchmark::kMillisecond);

// The bound: the reduced polylines of every trace painted, and nothing else.
void reducedPolylinesOnly(benchmark::State& state) {
    // The traces are reduced once, outside the loop, so only the painting of the pixel polylines
    // is timed.
    Graph g;
    const platform::detail::Transform t = g.widget.transform();
    std::vector<std::vector<platform::detail::PixelPoint>> lines(kTraces);
    for (int i = 0; i < kTraces; ++i)
        platform::detail::reducePolyline(lap().x.data(), lap().y[i].data(), kPoints, t, lines[i]);
    // The pen is clipped to the plot area given by the transform.
    const QRect area(t.left, t.top, t.width, t.height);
    for (auto _ : state) {
        for (int i = 0; i < kTraces; ++i) {
            platform::detail::PixelPen pen(g.image, area, 1.0, traceColour(i), i == 3 ? 3 : 1);
            pen.polyline(lines[i].data(), lines[i].size());
        }
        // Reading the image bits here keeps the compiler from discarding the drawing as unused.
        benchmark::DoNotOptimize(g.image.constBits());
    }
}
BENCHMARK(reducedPolylinesOnly)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchrun::runBenchmarks(argc, argv); }
