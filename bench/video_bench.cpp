// The video view on the largest lap (35,000 samples, 14 channels shown), the real player paused on an
// 848 x 480 MJPEG AVI made for the run: a cursor move that seeks the video, against the same move outside
// the view plus the bare seek it adds; and how long a seek takes until its frame is shown.
#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "analysis/analysis_state.h"
#include "analysis/view_frame.h"
#include "core/run.h"
#include "core/run_selection.h"
#include "graph/cursor_follow.h"
#include "graph/graph_state.h"
#include "graph/lap_plot.h"
#include "largest_lap.h"
#include "platform/files.h"
#include "platform/graph.h"
#include "platform/media.h"
#include "platform/testing.h"
#include "platform/ui.h"
#include "replay/video_replay.h"
#include "support/video_clip.h"
#include "ui/panels/graph_panel.h"

namespace {

using largest_lap::kRate;
using largest_lap::Screen;
using largest_lap::screen;
using Clock = std::chrono::steady_clock;

constexpr double kClipSeconds = 30.0;
constexpr double kStep = 0.2;     // s between cursor moves: every move seeks
constexpr double kWrap = 28.0;    // the cursor stays inside the clip
constexpr double kFrame = 0.04;   // one frame at 25 a second

double seconds(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// Events handled until the paused player shows the frame at `target` (at most a second), as between the
// user's moves; false when it did not come.
bool showsFrame(int panel, double target, Clock::time_point since) {
    while (std::abs(platform::mediaFrameTime(panel, ui::PANEL_WMP) - target) > kFrame) {
        if (seconds(since) >= 1.0) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        QThread::usleep(100);
    }
    return true;
}

// Lets the event loop run between timed steps; in the view, until the sought frame is shown.
void settle(int panel, double target) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (target >= 0.0) showsFrame(panel, target, Clock::now());
}

// The largest lap as lap 2 (the out lap has no picture), the clip made once and selected for the run.
bool prepareRun() {
    static int ready = -1;
    if (ready >= 0) return ready == 1;
    Screen& s = screen();
    core::Run& r = core::run1;
    r.baseRate = kRate;
    r.lapCount = 2;
    r.lapBound[0] = r.lapBound[1] = 0;
    r.lapBound[2] = largest_lap::kSamples;
    auto& g = graph::graphState;
    g.graphPanel = s.panel;
    g.curLap = 2;
    g.videoFile = 0;
    platform::makeFolders("c:\\video");
    core::selection.videoPath = "c:\\video\\bench.avi";
    ready = platform::mediaBackendProblem().empty() &&
                    testsupport::makeClip(platform::hostPath(core::selection.videoPath),
                                          {.seconds = kClipSeconds, .fps = 25, .width = 848, .height = 480})
                ? 1
                : 0;
    return ready == 1;
}

// The view entered on the plotted lap and its timer ticked until the video is sized and paused.
bool enterVideoView() {
    const Screen& s = screen();
    graph::plotLapTraces(0);
    platform::testing::fireCtrlEvent(s.panel, ui::PANEL_VIDEO, platform::EVENT_LEFT_CLICK);
    for (int n = 0; n < 200 && replay::video.videoState == -1; ++n) {
        platform::testing::tickTimer(s.panel, ui::PANEL_VIDEOTIMER);
        platform::testing::processEvents(0.05);
    }
    return replay::video.videoState == 0 && graph::graphState.videoDuration > 0.0;
}

void leaveVideoView() {
    analysis::closeAnalysisWindow(0);
    platform::testing::processEvents(0.1);
}

// The cursor moved kStep on, wrapping inside the clip.
void moveCursor(const Screen& s, double& x) {
    x += kStep;
    if (x > kWrap) x -= kWrap;
    platform::setGraphCursor(s.panel, ui::PANEL_GRAPH, 1, x, 50.0);
    graph::syncCursor();
}

// Mean time of one cursor move, the player given its events outside the timing.
double cursorMoves(const Screen& s, int moves) {
    double x = 0.0, total = 0.0;
    for (int k = 0; k < moves; ++k) {
        const auto t0 = Clock::now();
        moveCursor(s, x);
        total += seconds(t0);
        settle(s.panel, -1.0);
    }
    return total / moves;
}

// Mean time of the bare seek a paused player needs to show a frame: position, play, pause.
double bareSeeks(const Screen& s, int seeks) {
    double x = 0.0, total = 0.0;
    for (int k = 0; k < seeks; ++k) {
        x += kStep;
        if (x > kWrap) x -= kWrap;
        const auto t0 = Clock::now();
        platform::setMediaPosition(s.panel, ui::PANEL_WMP, x);
        platform::mediaPlay(s.panel, ui::PANEL_WMP);
        platform::mediaPause(s.panel, ui::PANEL_WMP);
        total += seconds(t0);
        settle(s.panel, x);
    }
    return total / seeks;
}

// ratio: the mean move in the view over (the move outside it + the bare seek), timed in the same run.
void videoCursorMove(benchmark::State& state) {
    if (!prepareRun()) {
        state.SkipWithError("no video back end or no ffmpeg here");
        return;
    }
    Screen& s = screen();
    graph::plotLapTraces(0);
    const double outside = cursorMoves(s, 200);
    if (!enterVideoView()) {
        state.SkipWithError("the video did not open");
        leaveVideoView();
        return;
    }
    const double bare = bareSeeks(s, 200);
    double x = 0.0, total = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        moveCursor(s, x);
        total += seconds(t0);
        state.PauseTiming();
        settle(s.panel, graph::graphState.videoExpectedPos);
        state.ResumeTiming();
    }
    const double mean = total / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["ratio"] = mean / (outside + bare);
    state.counters["move_ms"] = 1000 * mean;
    state.counters["syncCursor_ms"] = 1000 * outside;
    state.counters["seek_ms"] = 1000 * bare;
    leaveVideoView();
}
BENCHMARK(videoCursorMove)->Unit(benchmark::kMillisecond);

// From a cursor move to the paused player showing the frame within one frame of the cursor's time.
void seekToFrame(benchmark::State& state) {
    if (!prepareRun()) {
        state.SkipWithError("no video back end or no ffmpeg here");
        return;
    }
    Screen& s = screen();
    if (!enterVideoView()) {
        state.SkipWithError("the video did not open");
        leaveVideoView();
        return;
    }
    std::vector<double> times;
    int missed = 0;
    double x = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        moveCursor(s, x);
        if (!showsFrame(s.panel, graph::graphState.videoExpectedPos, t0)) ++missed;
        times.push_back(seconds(t0));
    }
    std::sort(times.begin(), times.end());
    if (!times.empty()) {
        state.counters["median_ms"] = 1000 * times[times.size() / 2];
        state.counters["slowest_ms"] = 1000 * times.back();
    }
    state.counters["missed"] = missed;
    leaveVideoView();
}
BENCHMARK(seekToFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace

int main(int argc, char** argv) { return largest_lap::runBenchmarks(argc, argv); }
