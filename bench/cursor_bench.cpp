// The cursor moved across the largest lap (35,000 samples, 14 channels shown, the steering overlay and
// the tyre-pressure overlay open): each move finds the samples under the cursor, redraws the cursor line
// and refills every readout, the overlays' included; no trace is replotted.
#include <cstring>
#include <string_view>

#include "channels/channel_state.h"
#include "channels/channel_types.h"
#include "channels/config_table.h"
#include "core/run.h"
#include "graph/channel_table.h"
#include "graph/cursor_follow.h"
#include "graph/lap_plot.h"
#include "largest_lap.h"
#include "platform/graph.h"
#include "platform/testing.h"
#include "platform/ui.h"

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

}  // namespace

int main(int argc, char** argv) { return largest_lap::runBenchmarks(argc, argv); }
