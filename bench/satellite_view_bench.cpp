// The satellite map view while the map service holds every answer 5 s: a nudge (the arrow pressed, one
// timer tick moving the centre, the arrow pressed again, which asks for the moved map) and a zoom click
// (which asks for the map at the next zoom) each return at once, the answers still awaited. `max_ms` is
// the longest single action of the run, `p99_ms` the time 99 in 100 stay within; every one must stay
// within 20 ms (on a busy machine a rare action may wait for a core: compare `p99_ms` and the CPU time).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/registration.h"
#include "circuit/gps_map_request.h"
#include "circuit/gps_satellite_view.h"
#include "circuit/gps_tool.h"
#include "largest_lap.h"
#include "platform/testing.h"
#include "platform/ui.h"
#include "support/map_server.h"
#include "support/user.h"
#include "ui/ids.h"
#include "ui/panels/gps_tool.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kHeldMs = 5000;

double millisecondsOf(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The view opened from the GPS tool on a live position, its first map still being fetched from a server
// that holds every answer.
struct View {
    testsupport::MapServer server;
    testsupport::User user;
    View() {
        app::registerProgram();
        server.setDelayMs(kHeldMs);
        circuit::setMapService(server.address());
        circuit::gpsTool.gpsLiveLat = 45.123455;
        circuit::gpsTool.gpsLiveLong = 9.2812333;
        circuit::goog(0, 0, platform::EVENT_COMMIT, nullptr, 0, 0);
    }
    int panel() const { return circuit::satelliteView.gmapPanel; }
    platform::testing::WebViewRecord record() const {
        return platform::testing::webViewRecord(panel(), ui::GMAP_WEBBROWSER1);
    }
};

View& view() {
    static View v;
    return v;
}

// Times each iteration's action alone; reports the longest and the 99th-percentile action, how many maps
// were asked for, and whether the last answer is still awaited.
template <class Action>
void timeEach(benchmark::State& state, Action action) {
    const std::size_t before = view().record().requests.size();
    std::vector<double> times;
    int k = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        action(k++);
        const double ms = millisecondsOf(Clock::now() - start);
        times.push_back(ms);
        state.SetIterationTime(ms / 1000);
    }
    const auto r = view().record();
    std::sort(times.begin(), times.end());
    state.counters["max_ms"] = times.empty() ? 0 : times.back();
    state.counters["p99_ms"] = times.empty() ? 0 : times[times.size() * 99 / 100];
    state.counters["requests"] = static_cast<double>(r.requests.size() - before);
    state.counters["held"] = r.fetching ? 1 : 0;
}

void gmapNudgeTick(benchmark::State& state) {
    View& v = view();
    const int arrows[] = {ui::GMAP_UP_2, ui::GMAP_RIGHT_2, ui::GMAP_DOWN_2, ui::GMAP_LEFT_2};
    timeEach(state, [&](int k) {
        const int arrow = arrows[k % 4];
        v.user.click(v.panel(), arrow);
        v.user.tick(v.panel(), ui::GMAP_LLTIMER);
        v.user.click(v.panel(), arrow);
    });
}
BENCHMARK(gmapNudgeTick)->UseManualTime()->Unit(benchmark::kMillisecond);

void gmapZoomClick(benchmark::State& state) {
    View& v = view();
    // Up twice and down twice from the opening zoom, so that every click asks for a map.
    timeEach(state, [&](int k) { v.user.click(v.panel(), k % 4 < 2 ? ui::GMAP_ZP : ui::GMAP_ZM); });
}
BENCHMARK(gmapZoomClick)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return largest_lap::runBenchmarks(argc, argv); }
