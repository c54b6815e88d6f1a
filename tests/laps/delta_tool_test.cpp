// The cursor delta tool: its reference and line, the differences and the band at each cursor move, the
// compared lap's readings in both kinds of compare, and the ways the tool ends.
#include "laps/delta_tool.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <string>
#include <vector>

#include "circuit/map_loading.h"
#include "core/app_state.h"
#include "core/browser_fixture.h"
#include "core/main_menu.h"
#include "graph/channel_table.h"
#include "graph/cursor_follow.h"
#include "graph/graph_registration.h"
#include "graph/lap_fixture.h"
#include "graph/lap_plot.h"
#include "graph/run_loading.h"
#include "laps/lap_state.h"
#include "laps/laps_registration.h"
#include "platform/graph.h"
#include "platform/graph_widget.h"
#include "platform/table.h"
#include "platform/testing.h"
#include "support/screenshot.h"
#include "ui/panels/help.h"

namespace graphtest {
namespace {

using graph::graphState;
using laps::delta;
using platform::detail::Plot;
using platform::detail::PlotKind;

// Colours the tests use to find the tool's plots: the reference line and the difference band.
// plots() matches kind and colour together, so a line or rectangle drawn in another colour is
// never counted as the tool's.
constexpr int kLineBlue = 0x0000FF, kBandOrange = 0xFF3300;

// Each test starts with the tool off. The graph holds one lap whose trace 0 is distance and trace
// 1 is Rpm, rising by one per sample. The lap is already drawn, so cursor moves and clicks act on
// a live graph and readout tables.
class DeltaTool : public LapTest {
  protected:
    void SetUp() override {
        LapTest::SetUp();
        // delta is cleared here and again in TearDown. An active flag or plot handle left by one
        // test cannot then reach the next.
        delta = {};
        panel = openGraphPanel();
        makeLap(2001);  // 20 s at 100 samples a second, 10 m a second
        showTrace(0, "Dist ", 1);
        showTrace(1, "Rpm  ", 2);
        // With 100 samples a second, Rpm gains 100 per second of cursor travel. A move from 5.0 s
        // to 7.5 s covers 250 samples and so reads 250 rpm.
        fillColumn(1, [](int j) { return 1000 + j; });
        // The row's scale top is set above the trace's largest value, which is 1000 + 2000 = 3000
        // at the last sample.
        channels::channelState.rowScaleMax[1] = 20000;
        // The lap is drawn before any test step, so the first moveCursor already has traces and
        // readouts to update.
        graph::plotLapTraces(0);
    }
    void TearDown() override {
        delta = {};
        LapTest::TearDown();
    }
    // The user drags cursor 1 to X `x`.
    void moveCursor(double x, double y = 30.0) {
        // The cursor is placed first, then the value-changed event is fired. The tool's readouts
        // and band are expected to follow that event, as after a drag.
        platform::setGraphCursor(panel, ui::PANEL_GRAPH, 1, x, y);
        platform::testing::fireCtrlEvent(panel, ui::PANEL_GRAPH, platform::EVENT_VAL_CHANGED);
    }
    // Returns every plot on the graph control that has both this kind and this colour, in the
    // model's order.
    std::vector<const Plot*> plots(PlotKind kind, int colour) {
        auto* w = static_cast<platform::detail::GraphWidget*>(
            platform::testing::controlWidget(panel, ui::PANEL_GRAPH));
        std::vector<const Plot*> out;
        for (const Plot& p : w->model().plots())
            if (p.kind == kind && p.colour == colour) out.push_back(&p);
        return out;
    }
    // Reads column 1 of every row, counting rows from 1. Comparing two results therefore compares
    // a table's whole text, row count included.
    std::vector<std::string> cells(int table) {
        int n = 0;
        platform::getNumTableRows(panel, table, n);
        std::vector<std::string> out;
        for (int r = 1; r <= n; ++r) {
            std::string t;
            platform::getTableCellVal(panel, table, {1, r}, t);
            out.push_back(t);
        }
        return out;
    }
    // The reference line, checked to stand alone at `x` across the channel bands.
    void expectLineAt(double x) {
        const auto lines = plots(PlotKind::Line, kLineBlue);
        // An assert, not an expect, so a missing or doubled line stops the check before lines[0]
        // is read.
        ASSERT_EQ(lines.size(), 1u);
        // Two points at the same x, running from y 0 to 105: a vertical line across the channel
        // bands.
        EXPECT_EQ(std::vector<double>(lines[0]->xs(), lines[0]->xs() + 2), (std::vector<double>{x, x}));
        EXPECT_EQ(std::vector<double>(lines[0]->ys(), lines[0]->ys() + 2), (std::vector<double>{0.0, 105.0}));
    }
    // The one band, from `from` to `to` around the cursor's height.
    void expectBand(double from, double to, double y) {
        const auto bands = plots(PlotKind::Rectangle, kBandOrange);
        ASSERT_EQ(bands.size(), 1u) << "each move replaces the band";
        EXPECT_EQ(bands[0]->fillColour, kBandOrange);
        EXPECT_DOUBLE_EQ(bands[0]->xs()[0], from);
        EXPECT_DOUBLE_EQ(bands[0]->xs()[1], to);
        // The band reaches 1 below and 1 above the cursor's y. moveCursor(7.5, 40.0) therefore
        // expects a band from 39 to 41.
        EXPECT_DOUBLE_EQ(bands[0]->ys()[0], y - 1.0);
        EXPECT_DOUBLE_EQ(bands[0]->ys()[1], y + 1.0);
    }
    // Filled in SetUp from openGraphPanel; every helper here acts on this panel.
    int panel = 0;
};

TEST_F(DeltaTool, OnMoveMoveOff) {
    moveCursor(5.0);
    const auto before = cells(ui::PANEL_TLABELS);
    // Clicking arms the tool at the cursor's 5.0 s. The line appears at once, but there is no band
    // yet, and the readout table only changes at the next move.
    user.click(panel, ui::PANEL_DELTA);
    EXPECT_EQ(delta.deltaActive, 1);
    expectLineAt(5.0);
    EXPECT_TRUE(plots(PlotKind::Rectangle, kBandOrange).empty());
    EXPECT_EQ(cells(ui::PANEL_TLABELS), before) << "the readouts wait for the next move";

    // Worked case: 7.5 − 5.0 = 2.5 s and 250 samples, so Rpm differs by 250. Distance is 2.5 s ×
    // 10 m/s = 25 m, allowed within 0.2.
    moveCursor(7.5, 40.0);
    EXPECT_DOUBLE_EQ(graphState.deltaX, 2.5);
    EXPECT_DOUBLE_EQ(delta.deltaDiff[1], 250.0);
    EXPECT_NEAR(delta.deltaDiff[0], 25.0, 0.2);  // metres covered
    expectBand(5.0, 7.5, 40.0);
    auto table = cells(ui::PANEL_TLABELS);
    // Ten rows in all: the section header sits at index 5 and the Rpm difference at index 8.
    ASSERT_EQ(table.size(), 10u);
    EXPECT_EQ(table[5], "DELTA VALUES");
    EXPECT_EQ(table[8], "Rpm  =     250  rpm");
    EXPECT_EQ(cells(ui::PANEL_TLABELS_2),
              (std::vector<std::string>{" Time=     7.50    s", "DTime=     2.50    s"}));
    testsupport::saveScreenshot(panel, "graph_panel_delta_tool");

    // Behind the reference: the band mirrored, the differences negative.
    moveCursor(3.0);
    EXPECT_DOUBLE_EQ(graphState.deltaX, -2.0);
    EXPECT_EQ(cells(ui::PANEL_TLABELS)[8], "Rpm  =    -200  rpm");
    expectBand(5.0, 3.0, 30.0);

    // Back on the reference sample: nothing has changed.
    moveCursor(5.0);
    EXPECT_DOUBLE_EQ(graphState.deltaX, 0.0);
    EXPECT_DOUBLE_EQ(delta.deltaDiff[1], 0.0);
    expectBand(5.0, 5.0, 30.0);

    // A second click re-anchors: the band goes, the line moves, the next move measures from there.
    moveCursor(8.0);
    // A click while the tool is active re-anchors it at 8.0 s instead of turning it off. The old
    // band is removed until the next move.
    user.click(panel, ui::PANEL_DELTA);
    expectLineAt(8.0);
    EXPECT_TRUE(plots(PlotKind::Rectangle, kBandOrange).empty());
    // The difference is now measured from 8.0: a move of 1.0 s, or 100 samples, gives 100 rpm.
    moveCursor(9.0);
    EXPECT_DOUBLE_EQ(graphState.deltaX, 1.0);
    EXPECT_DOUBLE_EQ(delta.deltaDiff[1], 100.0);

    // A double click on the graph ends it; the readouts lose the section at the next move.
    user.doubleClick(panel, ui::PANEL_GRAPH);
    EXPECT_EQ(delta.deltaActive, 0);
    EXPECT_TRUE(plots(PlotKind::Line, kLineBlue).empty());
    EXPECT_TRUE(plots(PlotKind::Rectangle, kBandOrange).empty());
    moveCursor(10.0);
    EXPECT_EQ(cells(ui::PANEL_TLABELS).size(), 4u);
    EXPECT_EQ(cells(ui::PANEL_TLABELS_2).size(), 1u);
    EXPECT_TRUE(plots(PlotKind::Rectangle, kBandOrange).empty());
}

TEST_F(DeltaTool, TheKeyboardReachesTheButton) {
    moveCursor(6.0);
    // Calling the button's own click() arms the tool the same way a pointer click does.
    static_cast<QPushButton*>(platform::testing::controlWidget(panel, ui::PANEL_DELTA))->click();
    EXPECT_EQ(delta.deltaActive, 1);
    expectLineAt(6.0);
}

TEST_F(DeltaTool, AClickOnEitherReadoutTableEndsIt) {
    struct Case {
        const char* table;
        int control, event;
        int distanceBase;  // after the click
    };
    // The delta table's left click also switches the X base to distance. The value table's
    // left-click-up leaves it on time.
    const Case cases[] = {
        {"delta table: the X base switches too", ui::PANEL_TLABELS_2, platform::EVENT_LEFT_CLICK, 1},
        {"value table", ui::PANEL_TLABELS, platform::EVENT_LEFT_CLICK_UP, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        // Reset to time each round, because the first case leaves the base on distance.
        graphState.xAxisDistance = 0;
        moveCursor(5.0);
        user.click(panel, ui::PANEL_DELTA);
        moveCursor(7.0);
        ASSERT_EQ(plots(PlotKind::Rectangle, kBandOrange).size(), 1u);
        platform::testing::fireCtrlEvent(panel, c.control, c.event);
        EXPECT_EQ(delta.deltaActive, 0);
        EXPECT_TRUE(plots(PlotKind::Line, kLineBlue).empty());
        EXPECT_TRUE(plots(PlotKind::Rectangle, kBandOrange).empty());
        EXPECT_EQ(graphState.xAxisDistance, c.distanceBase);
    }
}

TEST_F(DeltaTool, RightClickShowsItsHelpAndLeavesTheToolAlone) {
    for (int flags : {1, 0}) {
        // uiFlags picks which of the two help images opens. In either case the right click leaves
        // the tool unarmed and draws no line.
        core::settings.uiFlags = flags;
        user.rightClick(panel, ui::PANEL_DELTA);
        EXPECT_EQ(core::app.helpImagePath, flags ? "c:\\MORVEX\\QUORVIST\\Help\\UK\\DELTA-UK.jpg"
                                                 : "c:\\MORVEX\\QUORVIST\\Help\\ITA\\DELTA-ITA.jpg");
        EXPECT_EQ(delta.deltaActive, 0);
        EXPECT_TRUE(plots(PlotKind::Line, kLineBlue).empty());
        // The help panel is closed so that the next round's right click opens it afresh.
        user.click(core::app.helpPanel, ui::HELP_EXITHELP);
    }
}

TEST_F(DeltaTool, ComparedLapIsReadFromItsOwnArrays) {
    auto& g = graphState;
    auto& cmp = graph::compareValues;
    cmp.allocate();
    // −1 marks every run-2 slot as unmapped except the ones set on the next two lines. Only the
    // two-run case reads this map.
    cmp.run2ChannelSlot.fill(-1);
    cmp.run2ChannelSlot[5] = 3;                           // run 2's trace 5 carries run 1's trace 4
    cmp.run2ChannelSlot[6] = cmp.run2ChannelSlot[7] = 5;  // and two of its traces carry trace 6's name
    // Compared X is 1.1·i/100 for the same-run lap and 0.9·i/100 for run 2. Example: index 330
    // gives 3.63 and 2.97; index 120 gives 1.32 and 1.08. Run 1's channels rise 2 per sample, so
    // 100 to 300 gives the 400 checked below. The compared arrays rise 1 per sample, so 120 to 330
    // gives 210.
    for (int i = 0; i < 2000; ++i) {
        g.lapXRef[i] = 1.1 * i / kRate;
        g.lapX2[i] = 0.9 * i / kRate;
        for (int k = 0; k < graph::kTraces; ++k) {
            g.chanVal[k][i] = 10.0 * k + 2.0 * i;
            cmp.refTrace[k][i] = 100.0 * k + i;
            cmp.cmpChanVal[k][i] = 1000.0 * k + i;
        }
    }
    // Clicking at compared index 120 must copy this difference-trace value into deltaRefRaw.
    g.deltaRaw[120] = 0.4;
    struct Case {
        const char* state;
        int overlay, twoRun;
        double deltaX;
        std::vector<double> diffCmp;  // traces 0, 3, 4, 6
    };
    // Trace 6 reads 420, twice 210, in the two-run case, where two run-2 slots name it. Without an
    // overlay nothing rewrites the −7 fill, so each difference is −7 − 0.
    const Case cases[] = {
        {"same-run compare", 1, 0, 3.63 - 1.32, {210, 210, 210, 210}},
        {"two-run compare", 1, 1, 2.97 - 1.08, {210, 0, 210, 420}},
        {"no overlay", 0, 0, 2.0, {-7, -7, -7, -7}},  // the compared lap's values are left as they were
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        core::compare = {
            .twoRunCompare = c.twoRun, .compareStage = c.overlay ? 2 : 0, .overlayActive = c.overlay};
        // These fills act as markers: a compared value the tool never writes shows up as −7 − 0.
        delta.deltaCurValCmp.fill(-7.0);
        delta.deltaRefValCmp.fill(0.0);
        // The anchor is index 100 for run 1, where X is 1.0 s, and 120 for the compared lap.
        g.cursorIndex = g.readoutIndex = 100;
        g.cursorIndex2 = g.readoutIndex2 = 120;
        user.click(panel, ui::PANEL_DELTA);
        EXPECT_DOUBLE_EQ(delta.deltaRefX, 1.0);
        EXPECT_DOUBLE_EQ(delta.deltaRefRaw, 0.4);
        g.cursorIndex = 300;
        g.cursorIndex2 = 330;
        // The readouts are refreshed directly after the indexes change, without a cursor event.
        // Run 1's X difference is only checked in the no-overlay case, as 3.0 − 1.0 = 2.0.
        graph::refreshCursorReadouts();
        EXPECT_NEAR(g.deltaX, c.deltaX, 1e-9);
        EXPECT_DOUBLE_EQ(delta.deltaDiff[1], 400.0);
        const int traces[] = {0, 3, 4, 6};
        for (int t = 0; t < 4; ++t)
            EXPECT_DOUBLE_EQ(delta.deltaDiffCmp[traces[t]], c.diffCmp[t]) << traces[t];
    }
}

}  // namespace
}  // namespace graphtest

namespace browsertest {
namespace {

class DeltaToolOnALoadedRun : public BrowserTest {
  protected:
    // reset() runs both before and after each test. Graph, channel, map, run-load, lap-navigation
    // and delta state would otherwise carry between tests.
    void SetUp() override {
        BrowserTest::SetUp();
        reset();
    }
    void TearDown() override {
        BrowserTest::TearDown();
        reset();
    }
    static void reset() {
        graph::resetGraphState();
        channels::resetChannelState();
        circuit::mapState = {};
        graph::runLoad = {};
        laps::nav = {};
        laps::delta = {};
    }
    // Loads the stored run the way the user does: choose the first browser cell, then double-click
    // the driver list. It asserts that the graph panel appears.
    void loadRun() {
        openBrowser();
        chooseCell(1, 1);
        user.doubleClick(panel(), DATA_DRIVERS);
        ASSERT_TRUE(panelShown(graph::graphState.graphPanel));
    }
};

TEST_F(DeltaToolOnALoadedRun, LoadingARunOrSteppingALapEndsIt) {
    storeRun(2014, "TRACKA", "07-OCT", "DRIVER1", 1);
    loadRun();
    const int graphPanel = graph::graphState.graphPanel;
    user.click(graphPanel, PANEL_DELTA);
    ASSERT_EQ(laps::delta.deltaActive, 1);
    // Stepping a lap ends the tool and zeroes its line handle.
    user.click(graphPanel, PANEL_LAPPLUS);
    EXPECT_EQ(laps::delta.deltaActive, 0);
    EXPECT_EQ(laps::delta.deltaLinePlot, 0);

    user.click(graphPanel, PANEL_DELTA);
    ASSERT_EQ(laps::delta.deltaActive, 1);
    // Reloading the run ends the tool too, without raising any popup.
    loadRun();
    EXPECT_EQ(laps::delta.deltaActive, 0);
    EXPECT_EQ(laps::delta.deltaLinePlot, 0);
    EXPECT_TRUE(popups.noneShown());
}

}  // namespace
}  // namespace browsertest
