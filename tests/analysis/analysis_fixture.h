// The base of the analysis view tests: the lap tests' run and graph panel, the whole program bound,
// the view settings back to their start, the settings folder in place, readers of the view graphs, and
// GPS fix records for run 1.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "analysis/analysis_views.h"
#include "analysis/brake_events.h"
#include "analysis/settings_panel.h"
#include "analysis/view_frame.h"
#include "analysis/view_settings.h"
#include "analysis/xy_plot.h"
#include "circuit/circuit_map.h"
#include "core/offload_layout.h"
#include "core/run.h"
#include "graph/graph_state.h"
#include "laps/laps_fixture.h"
#include "platform/files.h"
#include "platform/graph.h"
#include "platform/graph_widget.h"
#include "support/run_builder.h"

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

// Ten seconds of a lap: 1 s at 80 km/h, 4 s accelerating at 30 km/h/s, 4 s braking at 30 km/h/s, 1 s at
// 80 km/h, the engine turning `ratio` rpm per km/h. With `slip` the engine races up to 4000 rpm above the
// road speed for 1.2 s halfway up, with `lockup` it falls up to 4000 rpm below it for 1.2 s early in the
// braking; without either, no wheel slips.
struct Stretch {
    bool slip = false, lockup = false;
    double ratio = 60.0;
};
using LapStretches = std::vector<Stretch>;

// A run at `rate` Hz (10 or 50) of these timed laps between an out and an in lap of 3 s at 80 km/h.
inline testsupport::RunOptions eventRun(int rate, const std::vector<LapStretches>& laps) {
    testsupport::RunOptions o;
    if (rate == 50) o.flags |= core::kFlagFastMode;
    o.entrySamples.clear();
    auto word = [](double rpm, double kmh) {
        return static_cast<std::uint16_t>((std::lround(rpm / 100) << 8) | std::lround(kmh));
    };
    auto peak = [](double t, double centre) { return std::max(0.0, 1.0 - std::fabs(t - centre) / 0.6); };
    auto steady = [&](double seconds) {
        o.entrySamples.push_back(static_cast<int>(seconds * rate));
        o.rpmSpeed.insert(o.rpmSpeed.end(), o.entrySamples.back(), word(60 * 80, 80));
    };
    steady(3);
    for (const LapStretches& lap : laps) {
        o.entrySamples.push_back(static_cast<int>(lap.size()) * 10 * rate);
        for (const Stretch& s : lap)
            for (int j = 0; j < 10 * rate; ++j) {
                const double t = double(j) / rate;
                double kmh = 80;
                if (t >= 1 && t < 5) kmh = 80 + 30 * (t - 1);
                if (t >= 5 && t < 9) kmh = 200 - 30 * (t - 5);
                double rpm = s.ratio * kmh;
                if (s.slip) rpm += 4000 * peak(t, 3.1);
                if (s.lockup) rpm -= 4000 * peak(t, 6.6);
                o.rpmSpeed.push_back(word(rpm, kmh));
            }
    }
    steady(3);
    return o;
}

// A ring of 120 points `length` m round stored as the circuit `name` of the run store; points `from` to
// `to` marked as sector 1 (none when `to` < `from`).
inline void writeRingMap(const std::string& name, double length, int from = 0, int to = -1) {
    const double r = length / (2 * M_PI);
    platform::makeFolders("c:\\MORVEX\\QUORVIST\\Circuit");
    std::ofstream file(platform::hostPath("c:\\MORVEX\\QUORVIST\\Circuit\\" + name + ".map"), std::ios::binary);
    file << "120\t" << r << "\t" << -r << "\t" << r << "\t" << -r << "\r\n" << length << "\t0\t0\t0\t0\r\n";
    for (int i = 0; i < 120; ++i)
        file << r * std::cos(2 * M_PI * i / 120) << "\t" << r * std::sin(2 * M_PI * i / 120) << "\t"
             << (i >= from && i <= to ? 1 : 0) << "\t0\t0\r\n";
}

inline int eventCount(const analysis::EventTable& table) {
    return static_cast<int>(
        std::count_if(table.begin(), table.end(), [](const analysis::SlipEventRecord& e) { return e.x > 0; }));
}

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
