// A lap step with the slip view open over a real circuit (Monza, 2,000 points, four laps at 10 Hz) with
// sectors marked, which the slip map names with captions that keep clear of the track and of each other:
// - `slipView_lapStep20Sectors`: every other of 41 equal stretches a sector; the lap button's routine
//   followed by the whole graph window painted (where the captions are placed again), against the same
//   step with nothing painted, in the same run (`ratio`, painted over none; `painted_ms` and `none_ms`
//   each step's mean).
// - `slipView_lapStepSpread/<sectors>` on a 1366 x 768 screen (`window_w` x `window_h`: the graph window
//   as it opens there): 0, 20 or 49 short sectors spread over the lap, the k-th of n from 0.02 + p k to
//   0.02 + p k + 5 p / 12 of the lap with p = 0.96 / n (for 20: from 0.02 + 0.048 k to 0.04 + 0.048 k);
//   each lap step followed by the whole window painted, timed together (`step_ms`). `ratio` is that step
//   over the same step with no sector marked, as measured before it in the same run (the case with none
//   runs first; where it was filtered out, it is measured on the spot).
// - `slipView_lapStepSlowing/<sectors>/<screen width>`: the same spread sectors over a run whose five timed
//   laps are each 1 % slower than the one before, so that the event dots differ from lap to lap: 0 and 18
//   sectors on a 1920 x 1080 screen, 0, 30 and 49 on a 1366 x 768 one. The lap buttons walk from lap 2 to
//   the last timed lap and back, each step followed by the whole window painted (`step_ms`); `ratio` is
//   that step over the same walk with no sector marked on the same screen. `moved` is how many captions a
//   step moves on average, `dots_moved` how many event dots it takes away or puts in a new place. These walks
//   go on from where the last one stopped, over an arrangement of captions that has settled.
// - `slipView_lapStepsFromOpen/<sectors>/<screen width>`: the same run and sectors, but as a user meets them:
//   each iteration opens the view afresh from the data browser, then times the first 12 lap steps of the walk,
//   each with the whole window painted (the opening itself untimed). 0 and 18 sectors at 1920 x 1080; 0, 20,
//   30 and 49 at 1366 x 768. `step_ms` is the mean step, `median_ms` and `longest_ms` the median and the
//   longest of all the steps timed, `ratio` the mean step over that of the same walk with no sector marked on
//   the same screen, `moved` and `dots_moved` as above.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "analysis/analysis_state.h"
#include "app/registration.h"
#include "bench_runtime.h"
#include "circuit/circuit_file.h"
#include "circuit/circuit_map.h"
#include "circuit/track_geometry.h"
#include "core/app_state.h"
#include "core/data_browser.h"
#include "core/main_menu.h"
#include "core/run.h"
#include "core/settings.h"
#include "graph/graph_state.h"
#include "platform/files.h"
#include "platform/graph_widget.h"
#include "platform/table.h"
#include "platform/testing.h"
#include "platform/ui.h"
#include "replay/driven_run.h"
#include "support/drives.h"
#include "support/run_builder.h"
#include "support/user.h"
#include "ui/ids.h"
#include "ui/panels/data_browser.h"
#include "ui/panels/graph_panel.h"
#include "ui/panels/main_menu.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPoints = 2000;
constexpr int kSectors = 20;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Which of the circuit's points lie in a sector.
using Marks = std::vector<bool>;

// Every other of 41 equal stretches, the first and the last plain.
Marks alternateStretches() {
    Marks marks(kPoints);
    for (int i = 0; i < kPoints; ++i) marks[i] = (i * (2 * kSectors + 1) / kPoints) % 2 == 1;
    return marks;
}

// `n` short sectors spread over the lap (see the top of the file).
Marks spreadSectors(int n) {
    Marks marks(kPoints);
    const double p = 0.96 / std::max(n, 1);
    for (int k = 0; k < n; ++k) {
        const double from = 0.02 + p * k, to = from + 5 * p / 12;
        for (int i = 0; i < kPoints; ++i) {
            const double at = static_cast<double>(i) / kPoints;
            if (at >= from && at <= to) marks[i] = true;
        }
    }
    return marks;
}

// The circuit stored under the run's event with its sectors marked.
void storeCircuitWithSectors(const std::string& name, const trackgeometry::CentreLine& line,
                             const Marks& marks) {
    auto& m = circuit::mapState;
    m.circuitMap = {};
    trackgeometry::storeCentreLine(m.circuitMap, line, kPoints, 4000, 3000);
    for (int i = 0; i < kPoints; ++i) m.circuitMap[i + 2][2] = marks[i] ? 1.0 : 0.0;
    platform::makeFolders("c:\\MORVEX\\QUORVIST\\Circuit");
    if (circuit::writeCircuitImage("c:\\MORVEX\\QUORVIST\\Circuit\\" + name + ".map") != 0)
        std::fprintf(stderr, "circuit not written\n");
    m = {};
}

// The run opened from the data browser with the slip view shown, on a screen of the size asked for (0 x 0:
// the platform's own); opened again, from the main menu, whenever another circuit or screen is asked for.
struct LapStepScreen {
    testsupport::TempDrives drives;
    testsupport::User user;
    trackgeometry::CentreLine line;
    QImage image;
    QWidget* window = nullptr;
    platform::detail::GraphWidget* map = nullptr;
    std::string opened;  // what is open now

    LapStepScreen() {
        line = trackgeometry::readCentreLine(trackgeometry::fixturePath("circuits/monza.geojson"));
        storeRun(false);
        app::registerProgram();
        platform::makeFolders(core::dataFolderPath("Chncfg"));
        platform::testing::setDialogHandler([](const platform::testing::DialogRequest& request) {
            std::fprintf(stderr, "unexpected dialog: %s\n", request.text.c_str());
            return platform::testing::DialogAnswer{};
        });
    }
    // The run stored: four equal laps, or five each 1 % slower than the one before.
    void storeRun(bool slowing) {
        testsupport::RunOptions run =
            slowing ? browsertest::slowingRun(line, 10, 5, 0.01) : browsertest::drivenRun(line, 10, 0);
        run.driver = "DRIVER1";
        testsupport::writeStoredRun(run, 2014, "MONZA", "07-OCT", 1);
        slowing_ = slowing;
    }
    // With `fresh`, the view is closed and opened again even where it shows the same already.
    void open(const std::string& name, const Marks& marks, int width, int height, bool slowing = false,
              bool fresh = false) {
        if (opened == name && !fresh) return;
        if (!opened.empty()) user.click(graph::graphState.graphPanel, ui::PANEL_EXITDATA);
        opened = name;
        forward_ = true;
        if (slowing != slowing_) storeRun(slowing);
        storeCircuitWithSectors("MONZA", line, marks);
        platform::testing::setScreenArea(width, height);
        // The run opened from the data browser, which finds the circuit by the run's event.
        core::startMainMenu();
        user.click(core::app.mainPanel, ui::PANEL_5_DATANALYS);
        const int browser = core::browser.dataPanel;
        platform::setActiveTableCell(browser, ui::DATA_DRIVERS, {1, 1});
        platform::testing::fireCtrlEvent(browser, ui::DATA_DRIVERS, platform::EVENT_ACTIVE_CELL_CHANGE, 1, 1);
        user.doubleClick(browser, ui::DATA_DRIVERS);
        if (circuit::mapState.circuitLoaded != 1) std::fprintf(stderr, "no circuit loaded\n");
        const int gp = graph::graphState.graphPanel;
        user.click(gp, ui::PANEL_BRKSLIP);
        if (analysis::viewState.analysisMode != analysis::kSlipView) std::fprintf(stderr, "no slip view\n");
        window = static_cast<QWidget*>(platform::testing::panelWidget(gp));
        map = static_cast<platform::detail::GraphWidget*>(platform::testing::controlWidget(gp, ui::PANEL_SLIP));
        // The window opens fitted whole into the screen, its frame and title strip included.
        if (width > 0 && (window->width() > width || window->height() > height))
            std::fprintf(stderr, "%s: the graph window is %d x %d, larger than the screen\n", name.c_str(),
                         window->width(), window->height());
        image = QImage(window->size(), QImage::Format_RGB32);
        paint();
    }
    void paint() {
        QPainter p(&image);
        window->render(&p);
    }
    // One lap forward and the next time back, between two timed laps of the same line, with the lap
    // buttons.
    void step() {
        user.commit(graph::graphState.graphPanel, forward_ ? ui::PANEL_LAPPLUS : ui::PANEL_LAPMIN);
        forward_ = !forward_;
    }
    // One lap on along the walk from lap 2 to the last timed lap and back, with the lap buttons.
    void walk() {
        const int lap = graph::graphState.curLap, last = core::run1.lapCount - 1;
        if (lap >= last) forward_ = false;
        if (lap <= 2) forward_ = true;
        user.commit(graph::graphState.graphPanel, forward_ ? ui::PANEL_LAPPLUS : ui::PANEL_LAPMIN);
    }
    void counters(benchmark::State& state) const {
        state.counters["captions"] = static_cast<double>(map->model().annotations().size());
        state.counters["shown"] = static_cast<double>(map->captionBoxes().size());
        state.counters["lap"] = graph::graphState.curLap;
        state.counters["window_w"] = window->width();
        state.counters["window_h"] = window->height();
    }

  private:
    bool forward_ = true;
    bool slowing_ = false;
};

LapStepScreen& screen() {
    static LapStepScreen s;
    return s;
}

void slipView_lapStep20Sectors(benchmark::State& state) {
    LapStepScreen& s = screen();
    s.open("alternate", alternateStretches(), 0, 0);
    double painted = 0, none = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        s.step();
        none += seconds(Clock::now() - start);
        start = Clock::now();
        s.step();
        s.paint();
        const double t = seconds(Clock::now() - start);
        painted += t;
        state.SetIterationTime(t);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ratio"] = none > 0 ? painted / none : 0.0;
    state.counters["painted_ms"] = 1e3 * painted / n;
    state.counters["none_ms"] = 1e3 * none / n;
    s.counters(state);
}
BENCHMARK(slipView_lapStep20Sectors)->UseManualTime()->Unit(benchmark::kMillisecond);

constexpr int kLaptopWidth = 1366, kLaptopHeight = 768;

// `one` (a step, timed: its seconds) for each iteration of `state`, or `steps` times without one.
template <class Step>
void repeat(benchmark::State* state, int steps, const Step& one) {
    if (state)
        for (auto _ : *state) state->SetIterationTime(one());
    else
        for (int k = 0; k < steps; ++k) one();
}

// Each step with the whole window painted after it, on the spread layout of `sectors`: the seconds of all.
double paintedSteps(benchmark::State* state, int sectors, int steps) {
    LapStepScreen& s = screen();
    s.open("spread " + std::to_string(sectors), spreadSectors(sectors), kLaptopWidth, kLaptopHeight);
    double total = 0;
    const auto one = [&] {
        const auto start = Clock::now();
        s.step();
        s.paint();
        const double t = seconds(Clock::now() - start);
        total += t;
        return t;
    };
    repeat(state, steps, one);
    return total;
}

// The mean painted step with no sector marked, over every time it was measured in this run.
double noSectorSeconds = 0;
long noSectorSteps = 0;

void slipView_lapStepSpread(benchmark::State& state) {
    const int sectors = static_cast<int>(state.range(0));
    if (sectors > 0 && noSectorSteps == 0) {
        constexpr int kSteps = 20;
        noSectorSeconds += paintedSteps(nullptr, 0, kSteps);
        noSectorSteps += kSteps;
    }
    const double total = paintedSteps(&state, sectors, 0);
    const double mean = total / static_cast<double>(state.iterations());
    if (sectors == 0) noSectorSeconds += total, noSectorSteps += state.iterations();
    const double none = noSectorSeconds / static_cast<double>(noSectorSteps);
    state.counters["step_ms"] = 1e3 * mean;
    state.counters["ratio"] = none > 0 ? mean / none : 0.0;
    screen().counters(state);
}
BENCHMARK(slipView_lapStepSpread)->Arg(0)->Arg(20)->Arg(49)->UseManualTime()->Unit(benchmark::kMillisecond);

// The event dots of the map, where they stand in pixels.
std::vector<QPointF> eventDots(const platform::detail::GraphWidget& map) {
    const platform::detail::Transform t = map.transform();
    std::vector<QPointF> dots;
    for (const auto& p : map.model().plots())
        if (p.kind == platform::detail::PlotKind::Marker) dots.emplace_back(t.px(p.xs()[0]), t.py(p.ys()[0]));
    return dots;
}

// How many of `now` are not in `before`.
template <class T>
int newOnes(const std::vector<T>& before, const std::vector<T>& now) {
    return static_cast<int>(std::count_if(now.begin(), now.end(), [&](const T& x) {
        return std::find(before.begin(), before.end(), x) == before.end();
    }));
}

struct Walked {
    double seconds = 0;
    long steps = 0;
    long moved = 0, dotsMoved = 0;
};

// Steps of the walk over the slowing laps with `sectors` spread sectors on a screen of `width`, each with the
// whole window painted after it; what moved counted outside the time.
Walked walkedSteps(benchmark::State* state, int sectors, int width, int steps) {
    LapStepScreen& s = screen();
    const int height = width == 1920 ? 1080 : kLaptopHeight;
    s.open("slowing " + std::to_string(sectors) + " " + std::to_string(width), spreadSectors(sectors), width,
           height, true);
    while (graph::graphState.curLap < 2) s.walk();  // from the out lap to the first timed one
    Walked w;
    std::vector<QRectF> boxes = s.map->captionBoxes();
    std::vector<QPointF> dots = eventDots(*s.map);
    const auto one = [&] {
        const auto start = Clock::now();
        s.walk();
        s.paint();
        const double t = seconds(Clock::now() - start);
        const std::vector<QRectF> nowBoxes = s.map->captionBoxes();
        const std::vector<QPointF> nowDots = eventDots(*s.map);
        w.moved += newOnes(boxes, nowBoxes);
        w.dotsMoved += std::max(newOnes(dots, nowDots), newOnes(nowDots, dots));
        boxes = nowBoxes, dots = nowDots;
        w.seconds += t;
        ++w.steps;
        return t;
    };
    repeat(state, steps, one);
    return w;
}

// The walk with no sector marked, by screen width, over every time it was measured in this run.
std::map<int, Walked> noSectorWalk;

void slipView_lapStepSlowing(benchmark::State& state) {
    const int sectors = static_cast<int>(state.range(0)), width = static_cast<int>(state.range(1));
    Walked& none = noSectorWalk[width];
    if (sectors > 0 && none.steps == 0) {
        constexpr int kSteps = 16;
        none = walkedSteps(nullptr, 0, width, kSteps);
    }
    const Walked w = walkedSteps(&state, sectors, width, 0);
    if (sectors == 0) none.seconds += w.seconds, none.steps += w.steps;
    const double mean = w.seconds / static_cast<double>(w.steps);
    const double base = none.seconds / static_cast<double>(none.steps);
    state.counters["step_ms"] = 1e3 * mean;
    state.counters["ratio"] = base > 0 ? mean / base : 0.0;
    state.counters["moved"] = static_cast<double>(w.moved) / static_cast<double>(w.steps);
    state.counters["dots_moved"] = static_cast<double>(w.dotsMoved) / static_cast<double>(w.steps);
    screen().counters(state);
}
BENCHMARK(slipView_lapStepSlowing)
    ->Args({0, 1920})
    ->Args({18, 1920})
    ->Args({0, kLaptopWidth})
    ->Args({30, kLaptopWidth})
    ->Args({49, kLaptopWidth})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

constexpr int kStepsFromOpen = 12;

struct FromOpen {
    std::vector<double> steps;  // seconds of each step timed
    long moved = 0, dotsMoved = 0;
    double mean() const {
        return steps.empty() ? 0.0 : std::accumulate(steps.begin(), steps.end(), 0.0) / double(steps.size());
    }
};

// The view opened afresh with `sectors` spread sectors over the slowing laps on a screen of `width`, and the
// first steps of the walk timed, each with the whole window painted after it; what moved counted outside the
// time. The seconds of the steps.
double stepsFromOpen(FromOpen& f, int sectors, int width) {
    LapStepScreen& s = screen();
    const int height = width == 1920 ? 1080 : kLaptopHeight;
    s.open("from open " + std::to_string(sectors) + " " + std::to_string(width), spreadSectors(sectors), width,
           height, true, true);
    std::vector<QRectF> boxes = s.map->captionBoxes();
    std::vector<QPointF> dots = eventDots(*s.map);
    double total = 0;
    for (int k = 0; k < kStepsFromOpen; ++k) {
        const auto start = Clock::now();
        s.walk();
        s.paint();
        const double t = seconds(Clock::now() - start);
        f.steps.push_back(t);
        total += t;
        const std::vector<QRectF> nowBoxes = s.map->captionBoxes();
        const std::vector<QPointF> nowDots = eventDots(*s.map);
        f.moved += newOnes(boxes, nowBoxes);
        f.dotsMoved += std::max(newOnes(dots, nowDots), newOnes(nowDots, dots));
        boxes = nowBoxes, dots = nowDots;
    }
    return total;
}

// The mean step from opening with no sector marked, by screen width, over every time it was measured.
std::map<int, FromOpen> noSectorFromOpen;

void slipView_lapStepsFromOpen(benchmark::State& state) {
    const int sectors = static_cast<int>(state.range(0)), width = static_cast<int>(state.range(1));
    FromOpen& none = noSectorFromOpen[width];
    if (sectors > 0 && none.steps.empty()) {
        constexpr int kOpenings = 3;
        for (int k = 0; k < kOpenings; ++k) stepsFromOpen(none, 0, width);
    }
    FromOpen f;
    for (auto _ : state) state.SetIterationTime(stepsFromOpen(f, sectors, width) / kStepsFromOpen);
    if (sectors == 0) none.steps.insert(none.steps.end(), f.steps.begin(), f.steps.end());
    std::vector<double> sorted = f.steps;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t n = sorted.size();
    const double median = n == 0 ? 0.0 : n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    state.counters["step_ms"] = 1e3 * f.mean();
    state.counters["median_ms"] = 1e3 * median;
    state.counters["longest_ms"] = n == 0 ? 0.0 : 1e3 * sorted.back();
    state.counters["ratio"] = none.mean() > 0 ? f.mean() / none.mean() : 0.0;
    state.counters["moved"] = n == 0 ? 0.0 : static_cast<double>(f.moved) / static_cast<double>(n);
    state.counters["dots_moved"] = n == 0 ? 0.0 : static_cast<double>(f.dotsMoved) / static_cast<double>(n);
    screen().counters(state);
}
BENCHMARK(slipView_lapStepsFromOpen)
    ->Args({0, 1920})
    ->Args({18, 1920})
    ->Args({0, kLaptopWidth})
    ->Args({20, kLaptopWidth})
    ->Args({30, kLaptopWidth})
    ->Args({49, kLaptopWidth})
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchrun::runBenchmarks(argc, argv); }
