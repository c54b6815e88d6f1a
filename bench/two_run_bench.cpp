// The two-run compare on the largest run.
//   loadSecondRun: the run picked as run 2 in the browser, read from its files, paired with run 1 and both
//     laps drawn and painted, against loading the same run as run 1 to its lap painted (loadRunToGraph),
//     timed in the same run (counter `ratio`). The resident memory added from before run 1's load to both
//     laps drawn, against both runs' file sizes plus the fixed arrays (`rss_ratio`).
//   twoRunMode3: run 2's lap changed (35,000 samples against a reference of 35,000, distance base), the
//     compare redrawn and painted, against the lap plot of run 1's lap painted (`ratio`).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/registration.h"
#include "core/compare_state.h"
#include "core/data_browser.h"
#include "core/run.h"
#include "core/run_selection.h"
#include "graph/channel_table.h"
#include "graph/graph_state.h"
#include "graph/lap_plot.h"
#include "graph/run_loading.h"
#include "largest_lap.h"
#include "laps/same_run_compare.h"
#include "laps/two_run_compare.h"
#include "platform/files.h"
#include "platform/graph_widget.h"
#include "platform/table.h"
#include "platform/testing.h"
#include "platform/ui.h"
#include "support/drives.h"
#include "support/run_builder.h"
#include "ui/panels/data_browser.h"
#include "ui/panels/graph_panel.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Resident memory of the process in bytes.
double residentBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) * 1024.0;
    return 0.0;
}

template <class Vector>
double bytesOf(const Vector& v) {
    return static_cast<double>(v.capacity() * sizeof(typename Vector::value_type));
}

double runBuffers(const core::Run& r) {
    return bytesOf(r.rawWords) + bytesOf(r.sampleMatrix) + bytesOf(r.gpsTrack) + bytesOf(r.lapClock);
}

// The per-lap arrays of the graph and of the compares.
double lapArrays() {
    const auto& g = graph::graphState;
    double sum = 0.0;
    for (const std::vector<double>* a : std::initializer_list<const std::vector<double>*>{&g.lapDist, &g.lapX, &g.lapXRef, &g.lapX2, &g.lapDist2, &g.zeroLineY, &g.auxZeroLineY1,
                          &g.auxZeroLineY2, &g.shiftedX, &g.deltaRaw, &laps::sameRun.deltaPlot,
                          &laps::sameRun.refShareMax})
        sum += bytesOf(*a);
    for (int k = 0; k < graph::kTraces; ++k)
        sum += bytesOf(g.plotY[k]) + bytesOf(g.chanVal[k]) + bytesOf(g.filterBuffer[k]) +
               bytesOf(graph::compareValues.cmpChanVal[k]) + bytesOf(laps::sameRun.refPair[k]) +
               bytesOf(laps::twoRun.cmpTrace[k]);
    for (const auto& a : laps::sameRun.refPairX) sum += bytesOf(a);
    return sum;
}

struct Bench {
    testsupport::TempDrives drives;
    std::string tdf;
    double rssBefore = 0.0;
    QImage image;
    Bench() {
        tdf = testsupport::writeStoredRun(testsupport::largestRunOptions(), 2014, "TRACKA", "07-OCT", 1);
        app::registerProgram();
        platform::testing::setDialogHandler([](const platform::testing::DialogRequest& request) {
            std::fprintf(stderr, "unexpected dialog: %s\n", request.text.c_str());
            return platform::testing::DialogAnswer{};
        });
        malloc_trim(0);
        rssBefore = residentBytes();
    }
    // Every file of the run: the data file and its companions of the same base name.
    double runFileBytes() const {
        const std::filesystem::path data = platform::hostPath(tdf);
        double sum = 0.0;
        for (const auto& entry : std::filesystem::directory_iterator(data.parent_path()))
            if (entry.path().stem() == data.stem()) sum += static_cast<double>(entry.file_size());
        return sum;
    }
    void loadRun1() {
        core::compare = {};
        laps::twoRun.run2Ready = false;
        graph::RunToLoad r;
        r.view.dataFilePath = tdf;
        r.bestLapRead = 1;  // every timed lap is as fast: the first is the best
        if (!graph::loadRun1(r)) std::fprintf(stderr, "run 1 refused\n");
        paint();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The compare-runs button, and the run picked in the browser it opens: the cell chosen, not yet opened.
    void startCompare() {
        const int panel = graph::graphState.graphPanel;
        laps::Compf(panel, ui::PANEL_COMPFILE, platform::EVENT_LEFT_CLICK, nullptr, 0, 0);
        platform::setActiveTableCell(core::browser.dataPanel, ui::DATA_DRIVERS, {1, 1});
    }
    void paint() {
        auto* graph = static_cast<platform::detail::GraphWidget*>(
            platform::testing::controlWidget(graph::graphState.graphPanel, ui::PANEL_GRAPH));
        if (image.size() != graph->size()) image = QImage(graph->size(), QImage::Format_RGB32);
        QPainter p(&image);
        graph->paint(p);
    }
};

Bench& bench() {
    static Bench b;
    return b;
}

void loadRunToGraph(benchmark::State& state) {
    Bench& b = bench();
    for (auto _ : state) b.loadRun1();
}

// Each iteration loads the run as run 1 (the bound, timed apart) and then as run 2 over it, so that both
// are timed under the same load of the machine.
void loadSecondRun(benchmark::State& state) {
    Bench& b = bench();
    double bound = 0.0, loads = 0.0, rssAfter = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto t0 = Clock::now();
        b.loadRun1();
        bound += seconds(t0);
        b.startCompare();
        state.ResumeTiming();
        t0 = Clock::now();
        laps::loadSecondRun();
        b.paint();
        loads += seconds(t0);
        if (rssAfter == 0.0) rssAfter = residentBytes();
        if (core::compare.compareStage != 2) state.SkipWithError("run 2 not drawn");
    }
    state.counters["ratio"] = loads / bound;
    // The fixed buffers: run 1, run 2 and the reader's spare (a run's buffers, as run 2's).
    const double fixed = runBuffers(core::run1) + 2 * runBuffers(core::run2) + lapArrays();
    const double expected = 2 * b.runFileBytes() + fixed;
    state.counters["rss_added_MB"] = (rssAfter - b.rssBefore) / 1e6;
    state.counters["expected_MB"] = expected / 1e6;
    state.counters["rss_ratio"] = (rssAfter - b.rssBefore) / expected;
}

// Both runs' laps made 35,000 samples long out of the largest run.
void longLaps(core::Run& r) {
    constexpr int kLap = graph::kLapCapacity;
    r.lapCount = r.sampleCount / kLap;
    for (int k = 1; k <= r.lapCount; ++k) r.lapBound[k] = k * kLap;
}

void twoRunMode3(benchmark::State& state) {
    Bench& b = bench();
    auto& g = graph::graphState;
    b.loadRun1();
    b.startCompare();
    laps::loadSecondRun();
    longLaps(core::run1);
    longLaps(core::run2);
    g.xAxisDistance = 1;
    g.curLap = g.refLap = 1;

    const core::CompareState compare = core::compare;
    double bound = 0.0, redraws = 0.0;
    for (auto _ : state) {
        // The bound: the lap plot of run 1's lap alone, painted.
        state.PauseTiming();
        core::compare = {};
        auto t0 = Clock::now();
        graph::plotLapTraces(0);
        b.paint();
        bound += seconds(t0);
        if (g.lapSamples != graph::kLapCapacity) state.SkipWithError("the lap is not 35,000 samples");
        // Back in the compare: run 1's lap 1 the reference, run 2's lap 2 over it; then run 2's lap changed.
        core::compare = compare;
        g.curLap2 = 2;
        laps::compareRunsPlot(2);
        state.ResumeTiming();
        t0 = Clock::now();
        laps::compareRunsPlot(3);
        b.paint();
        redraws += seconds(t0);
    }
    state.counters["ratio"] = redraws / bound;
}

BENCHMARK(loadSecondRun)->Unit(benchmark::kMillisecond);
BENCHMARK(loadRunToGraph)->Unit(benchmark::kMillisecond);
BENCHMARK(twoRunMode3)->Unit(benchmark::kMillisecond);

}  // namespace

// The run is stored and the program registered by the first benchmark, before anything is loaded.
int main(int argc, char** argv) { return largest_lap::runBenchmarks(argc, argv); }
