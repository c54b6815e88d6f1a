// The base of the analysis view tests: the lap tests' run and graph panel, the whole program bound,
// the view settings back to their start, the settings folder in place, readers of the view graphs, and
// GPS fix records for run 1.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "analysis/analysis_views.h"
#include "analysis/settings_panel.h"
#include "analysis/view_frame.h"
#include "analysis/view_settings.h"
#include "analysis/xy_plot.h"
#include "circuit/circuit_map.h"
#include "core/run.h"
#include "graph/graph_state.h"
#include "laps/laps_fixture.h"
#include "platform/files.h"
#include "platform/graph.h"
#include "platform/graph_widget.h"

namespace analysistest {

using namespace ui;
using platform::CtrlAttr;
using platform::detail::Plot;
using platform::detail::PlotKind;

class AnalysisTest : public lapstest::LapsTest {
  protected:
    void SetUp() override {
        LapsTest::SetUp();
        resetAnalysis();
        platform::makeFolders(core::dataFolderPath("Chncfg"));
    }
    void TearDown() override {
        LapsTest::TearDown();
        resetAnalysis();
    }
    static void resetAnalysis() {
        analysis::resetViewSettings();
        analysis::viewState = {};
        analysis::xyState = {};
        analysis::settingsPanel = {};
    }

    // The run opened afresh with no view open, on a screen of w x h, with the floating map panel.
    void openOnScreen(int w, int h) {
        platform::testing::setScreenArea(w, h);
        resetAnalysis();
        openRun(5, 2);
        circuit::mapState.cmapPanel = platform::loadPanel(panel(), ui::CMAP);
    }
    static platform::detail::GraphWidget& graphWidget(int control) {
        return *static_cast<platform::detail::GraphWidget*>(platform::testing::controlWidget(panel(), control));
    }
    static const platform::detail::GraphModel& model(int control) { return graphWidget(control).model(); }
    static std::vector<const Plot*> plotsOf(int control, PlotKind kind) {
        std::vector<const Plot*> out;
        for (const Plot& p : model(control).plots())
            if (p.kind == kind) out.push_back(&p);
        return out;
    }
    static std::string axisName(int control, platform::Axis axis) {
        std::string name;
        platform::getAxisName(panel(), control, axis, name);
        return name;
    }
    static analysis::Rect rectOf(int control) {
        analysis::Rect r;
        platform::getCtrlAttr(panel(), control, CtrlAttr::Left, r.left);
        platform::getCtrlAttr(panel(), control, CtrlAttr::Top, r.top);
        platform::getCtrlAttr(panel(), control, CtrlAttr::Width, r.width);
        platform::getCtrlAttr(panel(), control, CtrlAttr::Height, r.height);
        return r;
    }
    static void setRect(int control, analysis::Rect r) {
        platform::setCtrlAttr(panel(), control, CtrlAttr::Left, r.left);
        platform::setCtrlAttr(panel(), control, CtrlAttr::Top, r.top);
        platform::setCtrlAttr(panel(), control, CtrlAttr::Width, r.width);
        platform::setCtrlAttr(panel(), control, CtrlAttr::Height, r.height);
    }
    // The settings file's 100 bytes, "" when missing.
    static std::string hxyFile() {
        std::string bytes(analysis::kHxyImageSize, '\0');
        const int n = platform::readByteImage(analysis::hxyPath(), bytes.data(), analysis::kHxyImageSize);
        return n < 0 ? std::string() : bytes.substr(0, static_cast<std::size_t>(n));
    }
    static void writeHxyLine(const std::string& line) {
        std::string image(analysis::kHxyImageSize, '\0');
        image.replace(0, std::min(line.size(), image.size()), line.substr(0, image.size()));
        ASSERT_GE(platform::writeByteImage(analysis::hxyPath(), image.data(), analysis::kHxyImageSize), 0);
    }
    // Trace k of run 1 named `name` and present, its lap values on the plots' arrays.
    static void setTrace(core::Run& run, int k, const std::string& name, bool present = true) {
        run.chanName[static_cast<std::size_t>(k)] = name;
        if (k >= 3) run.linTable[static_cast<std::size_t>(25 + k)] = present ? 1.0 : 0.0;
        if (k >= 3) run.chanPresent[static_cast<std::size_t>(k + 1)] = present ? 1 : 0;
    }
};

// Fix records (lap field, latitude, longitude, speed, heading, spare) appended to run 1's GPS track.
struct GpsRecords {
    std::vector<double> values;
    void add(int lapField, int count, double lat0 = 45.0, double lon0 = 9.0, double kmh = 36.0, double heading = 90.0) {
        for (int i = 0; i < count; ++i)
            values.insert(values.end(), {double(lapField), lat0 + i * 1e-4, lon0 + i * 2e-4, kmh, heading, 0.0});
    }
    void install() const {
        auto& run = core::run1;
        run.gpsTrack.assign(core::kMaxGpsDoubles, 0.0);
        std::copy(values.begin(), values.end(), run.gpsTrack.begin());
        run.gpsCount = 1 + static_cast<int>(values.size());
        graph::graphState.gpsFile = 1;
    }
};

}  // namespace analysistest
