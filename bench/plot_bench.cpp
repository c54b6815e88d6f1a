// The lap plot of the largest lap (35,000 samples, 14 channels shown, every one low-pass filtered) with
// the graph painted; as the bound to compare it with, the graph control's own full replot of the same
// points; and a zoom step over that lap.
#include "graph/lap_plot.h"
#include "graph/zoom.h"
#include "largest_lap.h"
#include "platform/graph.h"

namespace {

using largest_lap::kRate;
using largest_lap::kSamples;
using largest_lap::kShown;
using largest_lap::Screen;
using largest_lap::screen;

void plotLapTraces(benchmark::State& state) {
    Screen& s = screen();
    for (auto _ : state) {
        graph::plotLapTraces(0);
        s.paint();
    }
    state.counters["traces"] = kShown;
}
BENCHMARK(plotLapTraces)->Unit(benchmark::kMillisecond);

// The same points handed to the graph again and painted: what the graph control costs by itself.
void graphFullReplot(benchmark::State& state) {
    Screen& s = screen();
    graph::plotLapTraces(0);
    auto& g = graph::graphState;
    for (auto _ : state) {
        platform::deleteGraphPlot(s.panel, ui::PANEL_GRAPH, -1);
        for (int k = 1; k <= kShown; ++k)
            platform::plotXY(s.panel, ui::PANEL_GRAPH, g.lapX.data(), g.plotY[k].data(), g.lapSamples,
                             platform::PlotStyle::ThinLine, platform::LineStyle::Solid, 0x00FF00);
        s.paint();
    }
}
BENCHMARK(graphFullReplot)->Unit(benchmark::kMillisecond);

// One zoom step with the graph painted: three steps in (to an eighth of the lap, about a tenth) and three
// back out, around a cursor in the lap's middle.
void zoomIn(benchmark::State& state) {
    Screen& s = screen();
    graph::plotLapTraces(0);
    graph::restoreGraph();
    platform::setGraphCursor(s.panel, ui::PANEL_GRAPH, 1, kSamples / 2.0 / kRate, 50.0);
    graph::graphState.cursorIndex = kSamples / 2;
    int step = 0;
    for (auto _ : state) {
        if (step++ % 6 < 3)
            graph::zoomIn();
        else
            graph::zoomOut();
        s.paint();
    }
}
BENCHMARK(zoomIn)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return largest_lap::runBenchmarks(argc, argv); }
