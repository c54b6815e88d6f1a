// Loading the largest run from its files to its best lap painted on the graph panel, against the two
// costs it is made of, measured in the same run: reading and decoding the files, and the lap plot with
// the graph painted. The bound: the load within twice their sum.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "app/registration.h"
#include "core/main_menu.h"
#include "core/run_reader.h"
#include "graph/graph_registration.h"
#include "graph/graph_state.h"
#include "graph/lap_plot.h"
#include "graph/run_loading.h"
#include "platform/files.h"
#include "platform/graph_widget.h"
#include "platform/testing.h"
#include "support/drives.h"
#include "support/run_builder.h"
#include "ui/panels/graph_panel.h"
#include "ui/resource.h"

namespace {

struct Bench {
    testsupport::TempDrives drives;
    std::string tdf;
    Bench() {
        platform::makeFolders("c:\\runs");
        tdf = testsupport::writeRunFiles(testsupport::largestRunOptions(), "c:\\runs\\LARGEST");
        app::registerProgram();
        platform::testing::setDialogHandler([](const platform::testing::DialogRequest& request) {
            std::fprintf(stderr, "unexpected dialog: %s\n", request.text.c_str());
            return platform::testing::DialogAnswer{};
        });
    }
    graph::RunToLoad run() const {
        graph::RunToLoad r;
        r.view.dataFilePath = tdf;
        r.bestLapRead = 1;  // every timed lap is as fast: the first is the best
        return r;
    }
    void paintGraph() {
        auto* graph = static_cast<platform::detail::GraphWidget*>(
            platform::testing::controlWidget(graph::graphState.graphPanel, ui::PANEL_GRAPH));
        if (image.size() != graph->size()) image = QImage(graph->size(), QImage::Format_RGB32);
        QPainter p(&image);
        graph->paint(p);
    }
    QImage image;
};

Bench& bench() {
    static Bench b;
    return b;
}

void loadRunToGraph(benchmark::State& state) {
    Bench& b = bench();
    for (auto _ : state) {
        if (!graph::loadRun1(b.run())) state.SkipWithError("run refused");
        b.paintGraph();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.counters["laps"] = core::run1.lapCount;
    state.counters["lapSamples"] = graph::graphState.lapSamples;
}

// The decode: the run's files read, decoded and split into laps.
void ReadRunFiles(benchmark::State& state) {
    Bench& b = bench();
    static core::Run run;
    for (auto _ : state)
        if (core::readRun(b.tdf, "", false, run) != core::RunError::None) state.SkipWithError("run refused");
}

// The lap plot of the same best lap, painted.
void plotLapTraces(benchmark::State& state) {
    Bench& b = bench();
    if (!graph::loadRun1(b.run())) state.SkipWithError("run refused");
    for (auto _ : state) {
        graph::plotLapTraces(0);
        b.paintGraph();
    }
}

BENCHMARK(loadRunToGraph)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadRunFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(plotLapTraces)->Unit(benchmark::kMillisecond);

// Prints the load against its bound once every benchmark has run.
class BoundReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const double load = times_["loadRunToGraph"];
        const double parts = times_["ReadRunFiles"] + times_["plotLapTraces"];
        if (load > 0 && parts > 0)
            std::printf(
                "loadRunToGraph %.1f ms, bound 2 x (ReadRunFiles + plotLapTraces) = %.1f ms, ratio %.2f\n",
                load, 2 * parts, load / parts);
    }

  private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    BoundReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
