// The cursor moved across the largest lap (35,000 samples, 14 channels shown): each move finds the
// samples under the cursor, redraws the cursor line and refills every readout; no trace is replotted.
#include "graph/cursor_follow.h"
#include "graph/lap_plot.h"
#include "largest_lap.h"
#include "platform/graph.h"

namespace {

using largest_lap::kRate;
using largest_lap::kSamples;
using largest_lap::kShown;
using largest_lap::Screen;
using largest_lap::screen;

// One cursor move: the cursor steps 0.37 s along the lap and wraps at its end, so the walks start
// from a fresh guess each time.
void syncCursor(benchmark::State& state) {
    Screen& s = screen();
    graph::plotLapTraces(0);
    const double lapEnd = (kSamples - 1.0) / kRate;
    double x = 0.0;
    for (auto _ : state) {
        x += 0.37;
        if (x > lapEnd) x -= lapEnd;
        platform::setGraphCursor(s.panel, ui::PANEL_GRAPH, 1, x, 50.0);
        graph::syncCursor();
    }
    state.counters["traces"] = kShown;
}
BENCHMARK(syncCursor)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return largest_lap::runBenchmarks(argc, argv); }
