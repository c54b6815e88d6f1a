// The histogram and XY view beside the largest lap (35,000 samples, 14 channels shown): a lap change and
// a cursor move with the view open, each against the same work with no view open, in the same run.
#include <chrono>

#include "analysis/view_frame.h"
#include "analysis/view_settings.h"
#include "graph/cursor_follow.h"
#include "graph/graph_state.h"
#include "graph/lap_display.h"
#include "largest_lap.h"
#include "platform/graph.h"
#include "ui/panels/graph_panel.h"

namespace {

using Clock = std::chrono::steady_clock;
using largest_lap::kRate;
using largest_lap::kSamples;
using largest_lap::Screen;
using largest_lap::screen;

platform::detail::GraphWidget* widget(int panel, int control) {
    return static_cast<platform::detail::GraphWidget*>(platform::testing::controlWidget(panel, control));
}

void paintView(Screen& s) {
    for (int control : {ui::PANEL_HST, ui::PANEL_GXY}) {
        auto* w = widget(s.panel, control);
        QImage image(w->size(), QImage::Format_RGB32);
        QPainter p(&image);
        w->paint(p);
    }
}

void openView(bool open) {
    auto& settings = analysis::viewSettings;
    settings.histChannelName = "Speed";
    settings.histDivisions = 20;
    settings.xyXChannelName = "Rpm  ";
    settings.xyYChannelName = "Ttrr ";
    if (open && analysis::viewState.analysisMode != 1) analysis::openHistoXyView();
    if (!open && analysis::viewState.analysisMode != 0) analysis::closeAnalysisWindow(0);
}

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// One lap change: the lap replotted, the open view redrawn, everything painted.
void histoXyLapChange(benchmark::State& state) {
    Screen& s = screen();
    double plain = 0.0, withView = 0.0;
    for (auto _ : state) {
        openView(false);
        auto t0 = Clock::now();
        graph::showLap(0);
        s.paint();
        plain += seconds(Clock::now() - t0);
        openView(true);
        t0 = Clock::now();
        graph::showLap(0);
        s.paint();
        paintView(s);
        withView += seconds(Clock::now() - t0);
    }
    openView(false);
    state.counters["ratio"] = withView / plain;
}
BENCHMARK(histoXyLapChange)->Unit(benchmark::kMillisecond)->Iterations(20);

// One cursor move, as the cursor benchmark steps it, with and without the view open.
void syncCursorHistoXy(benchmark::State& state) {
    Screen& s = screen();
    const double lapEnd = (kSamples - 1.0) / kRate;
    double x = 0.0, plain = 0.0, withView = 0.0;
    auto move = [&] {
        x += 0.37;
        if (x > lapEnd) x -= lapEnd;
        platform::setGraphCursor(s.panel, ui::PANEL_GRAPH, 1, x, 50.0);
        graph::syncCursor();
    };
    openView(false);
    graph::showLap(0);
    for (auto _ : state) {
        openView(false);
        graph::showLap(0);  // the close leaves the lap graph empty for its caller to replot
        auto t0 = Clock::now();
        for (int k = 0; k < 20; ++k) move();
        plain += seconds(Clock::now() - t0);
        openView(true);
        t0 = Clock::now();
        for (int k = 0; k < 20; ++k) move();
        withView += seconds(Clock::now() - t0);
    }
    openView(false);
    state.counters["ratio"] = withView / plain;
    state.counters["ms_per_move_with_view"] =
        1000.0 * withView / (20.0 * static_cast<double>(state.iterations()));
}
BENCHMARK(syncCursorHistoXy)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) { return largest_lap::runBenchmarks(argc, argv); }
