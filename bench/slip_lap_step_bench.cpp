// A lap step with the slip view open over a real circuit (Monza, 2,000 points) with 20 sectors marked,
// which the slip map names with 41 captions that keep clear of the track and of each other:
// - `slipView_lapStep20Sectors`: the lap button's routine followed by the whole graph window painted
//   (where the captions are placed again), against the same step with nothing painted, in the same run
//   (`ratio`, painted over none; `painted_ms` and `none_ms` each step's mean).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <string>

#include "analysis/analysis_state.h"
#include "app/registration.h"
#include "bench_runtime.h"
#include "circuit/circuit_file.h"
#include "circuit/circuit_map.h"
#include "circuit/track_geometry.h"
#include "core/app_state.h"
#include "core/data_browser.h"
#include "core/main_menu.h"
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
#include "ui/panels/main_menu.h"
#include "ui/panels/graph_panel.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPoints = 2000;
constexpr int kSectors = 20;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The circuit stored under the run's event with every other of 41 equal stretches marked as a sector, the
// first and the last plain.
void storeCircuitWithSectors(const std::string& name, const trackgeometry::CentreLine& line) {
    auto& m = circuit::mapState;
    m.circuitMap = {};
    trackgeometry::storeCentreLine(m.circuitMap, line, kPoints, 4000, 3000);
    for (int i = 0; i < kPoints; ++i) m.circuitMap[i + 2][2] = (i * (2 * kSectors + 1) / kPoints) % 2 == 1 ? 1.0 : 0.0;
    platform::makeFolders("c:\\MORVEX\\QUORVIST\\Circuit");
    if (circuit::writeCircuitImage("c:\\MORVEX\\QUORVIST\\Circuit\\" + name + ".map") != 0)
        std::fprintf(stderr, "circuit not written\n");
    m = {};
}

struct LapStepScreen {
    testsupport::TempDrives drives;
    testsupport::User user;
    QImage image;
    QWidget* window = nullptr;
    platform::detail::GraphWidget* map = nullptr;

    LapStepScreen() {
        const auto line = trackgeometry::readCentreLine(trackgeometry::fixturePath("circuits/monza.geojson"));
        testsupport::RunOptions run = browsertest::drivenRun(line, 10, 0);
        run.driver = "DRIVER1";
        testsupport::writeStoredRun(run, 2014, "MONZA", "07-OCT", 1);
        storeCircuitWithSectors("MONZA", line);
        app::registerProgram();
        platform::makeFolders(core::dataFolderPath("Chncfg"));
        platform::testing::setDialogHandler([](const platform::testing::DialogRequest& request) {
            std::fprintf(stderr, "unexpected dialog: %s\n", request.text.c_str());
            return platform::testing::DialogAnswer{};
        });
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

  private:
    bool forward_ = true;
};

void slipView_lapStep20Sectors(benchmark::State& state) {
    static LapStepScreen s;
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
    state.counters["captions"] = static_cast<double>(s.map->model().annotations().size());
    state.counters["shown"] = static_cast<double>(s.map->captionBoxes().size());
    state.counters["lap"] = graph::graphState.curLap;
}
BENCHMARK(slipView_lapStep20Sectors)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchrun::runBenchmarks(argc, argv); }
