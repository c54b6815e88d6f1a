// The base of the lap navigation tests: runs made with the run builder read into run 1 (and run 2), the
// graph panel opened on one lap, and readers of what the panel shows.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/registration.h"
#include "channels/channel_state.h"
#include "channels/channel_types.h"
#include "channels/config_table.h"
#include "circuit/circuit_panel.h"
#include "circuit/map_loading.h"
#include "core/app_state.h"
#include "core/compare_state.h"
#include "core/data_browser.h"
#include "core/lap_table.h"
#include "core/main_menu.h"
#include "core/run.h"
#include "core/run_reader.h"
#include "core/run_selection.h"
#include "core/settings.h"
#include "core/system_config.h"
#include "graph/graph_registration.h"
#include "graph/graph_state.h"
#include "graph/run_loading.h"
#include "laps/lap_display.h"
#include "laps/lap_label.h"
#include "laps/lap_state.h"
#include "laps/laps_registration.h"
#include "laps/single_run_view.h"
#include "laps/two_run_compare.h"
#include "platform/files.h"
#include "platform/graph.h"
#include "platform/table.h"
#include "platform/testing.h"
#include "platform/ui.h"
#include "support/app_fixture.h"
#include "support/run_builder.h"
#include "ui/ids.h"
#include "ui/panels/graph_panel.h"
#include "ui/resource.h"

namespace lapstest {

using namespace ui;
using platform::CtrlAttr;

// The user drags cursor 1 of the lap graph to X `x`.
inline void dragGraphCursor(int panel, double x) {
    platform::setGraphCursor(panel, PANEL_GRAPH, 1, x, 30.0);
    platform::testing::fireCtrlEvent(panel, PANEL_GRAPH, platform::EVENT_VAL_CHANGED);
}

// The lines of the channel value table, top to bottom.
inline std::vector<std::string> valueTableLines(int panel) {
    int rows = 0;
    platform::getNumTableRows(panel, PANEL_TLABELS, rows);
    std::vector<std::string> lines(static_cast<std::size_t>(std::max(rows, 0)));
    for (int r = 1; r <= rows; ++r) platform::getTableCellVal(panel, PANEL_TLABELS, {1, r}, lines[r - 1]);
    return lines;
}

// The speeds the value table reads, in its order: the shown lap's, then in a compare the compared lap's.
inline std::vector<double> speedReadouts(int panel) {
    std::vector<double> speeds;
    for (const std::string& line : valueTableLines(panel))
        if (line.find(" kph") != std::string::npos) speeds.push_back(std::stod(line.substr(line.find('=') + 1)));
    return speeds;
}

class LapsTest : public testsupport::AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        app::registerProgram();
        resetState();
        core::settings.uiFlags = 1;
    }
    void TearDown() override {
        AppTest::TearDown();
        resetState();
    }
    static void resetState() {
        core::resetSystemSettings();
        core::compare = {};
        core::selection = {};
        core::browser = {};
        laps::nav = {};
        laps::delta = {};
        laps::twoRun.run2Ready = false;
        graph::resetGraphState();
        core::run1.lapCount = core::run2.lapCount = 0;
        circuit::mapState = {};
        core::app = {};
        channels::resetChannelState();
        channels::initChannelTypeNames();
    }

    // A run of `count` list entries (out lap, count - 2 timed laps, in lap) at 10 Hz whose entries all
    // last differently, with a constant road speed.
    static testsupport::RunOptions runOf(int count, int speedKmh = 80) {
        testsupport::RunOptions o;
        o.entrySamples.clear();
        for (int k = 0; k < count; ++k)
            o.entrySamples.push_back(k == 0 ? 14 : k == count - 1 ? 11 : 20 + k % 7);
        o.rpmSpeed = {static_cast<std::uint16_t>((50 << 8) | speedKmh)};
        return o;
    }
    static void readInto(core::Run& run, const testsupport::RunOptions& options, const std::string& name) {
        platform::makeFolders("c:\\runs");
        core::allocateRuns();
        const std::string tdf = testsupport::writeRunFiles(options, "c:\\runs\\" + name);
        ASSERT_EQ(core::readRun(tdf, "", false, run), core::RunError::None);
    }

    // Run 1 read, the graph panel opened and displayed on `position` with its list filled.
    void openRun(int count, int position, int speedKmh = 80) { openRunWith(runOf(count, speedKmh), position); }
    void openRunWith(const testsupport::RunOptions& options, int position) {
        const int count = static_cast<int>(options.entrySamples.size());
        readInto(core::run1, options, "run1");
        ASSERT_EQ(core::run1.lapCount, count);
        core::sampleRate = core::run1.baseRate;
        if (graph::graphState.graphPanel > 0) platform::discardPanel(graph::graphState.graphPanel);
        const int panel = graph::loadGraphPanel();
        ASSERT_GT(panel, 0);
        showSpeedTrace();
        graph::graphState.curLap = position;
        laps::fillRun1LapList();
        setText(PANEL_LAP, laps::writeLapLabel(position, count));
        platform::displayPanel(panel);
        laps::updateLapDisplay(0);
    }
    // The road speed row shown, so that the lap plot measures the lap's top speed.
    static void showSpeedTrace() {
        auto& rows = channels::channelState;
        rows.rowEnable[2] = 1;
        rows.rowColourCode[2] = 2;
        const int type = channels::findChannelType(core::run1.chanName[2], 2, channels::kChannelTypes - 1);
        if (type >= 0) rows.chnCfgTable[channels::cfgIndex(channels::kBlockEnable, type)] = 1;
    }
    // Run 2 read for a two-run compare at `stage`, on `position`.
    void openRun2(int count, int position, int stage = 2) {
        readInto(core::run2, runOf(count), "run2");
        auto& c = core::compare;
        c.twoRunCompare = 1;
        c.overlayActive = 1;
        c.compareStage = stage;
        graph::graphState.curLap2 = position;
        laps::twoRun.run2Ready = true;
        setText(PANEL_LAP_2, laps::writeLapLabel(position, count));
    }

    static int panel() { return graph::graphState.graphPanel; }
    static int curLap() { return graph::graphState.curLap; }
    static int curLap2() { return graph::graphState.curLap2; }
    static std::string text(int control) {
        std::string value;
        platform::getCtrlVal(panel(), control, value);
        return value;
    }
    static void setText(int control, const std::string& value) {
        platform::setCtrlVal(panel(), control, value);
    }
    static int attr(int control, CtrlAttr a) {
        int value = -999;
        platform::getCtrlAttr(panel(), control, a, value);
        return value;
    }
    static bool visible(int control) { return attr(control, CtrlAttr::Visible) == 1; }
    static std::vector<std::string> entries(int list) {
        int count = 0;
        platform::getNumListItems(panel(), list, count);
        std::vector<std::string> labels(static_cast<std::size_t>(count));
        for (int k = 0; k < count; ++k) platform::getLabelFromIndex(panel(), list, k, labels[k]);
        return labels;
    }
    static int current(int list) {
        int index = -1;
        platform::getCtrlIndex(panel(), list, index);
        return index;
    }
    // The main lap time fields, left to right.
    static std::string mainTime() {
        return text(PANEL_LAPTIME3) + text(PANEL_LAPTIME1) + text(PANEL_LAPTIME2);
    }
    static std::string compareTime() {
        return text(PANEL_LAPTIME1C) + text(PANEL_LAPTIME2C) + text(PANEL_LAPTIME3C);
    }
    // A lap's time as the lists write it, "m:ss:mmm", from the lap table.
    static std::string timeOf(const core::Run& run, int position) {
        const core::LapTime& t = run.lapTime[position];
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%d:%02d:%03d", t.min, t.s, t.ms);
        return buffer;
    }

    // The user's double click on entry `index` of a list.
    void doubleClickEntry(int list, int index) {
        platform::setCtrlIndex(panel(), list, index);
        user.doubleClick(panel(), list);
    }
    void rightClickEntry(int list, int index) {
        platform::setCtrlIndex(panel(), list, index);
        user.rightClick(panel(), list);
    }
};

}  // namespace lapstest
