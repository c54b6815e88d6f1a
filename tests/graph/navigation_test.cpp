#include <gtest/gtest.h>

#include <QPoint>
#include <QTest>
#include <array>
#include <fstream>
#include <iterator>
#include <string>

#include "channels/config_files.h"
#include "graph/conversions.h"
#include "graph/cursor_follow.h"
#include "graph/graph_events.h"
#include "graph/lap_plot.h"
#include "graph/row_states.h"
#include "graph/x_base.h"
#include "graph/zoom.h"
#include "lap_fixture.h"
#include "platform/files.h"
#include "platform/graph.h"
#include "platform/graph_widget.h"
#include "platform/table.h"
#include "platform/testing.h"

namespace graphtest {
namespace {

using graph::graphState;

TEST(SampleSearch, FindsTheSampleAtOrBeforeTheCursor) {
    std::array<double, 2000> x{};
    for (int i = 0; i < 2000; ++i) x[i] = i / 100.0;
    EXPECT_EQ(graph::sampleAtOrBefore(x.data(), 2000, 1234, 12.345), 1234);
    EXPECT_EQ(graph::sampleAtOrBefore(x.data(), 2000, 1000, 12.345), 1234);
    EXPECT_EQ(graph::sampleAtOrBefore(x.data(), 2000, 1500, 12.345), 1234);
    EXPECT_EQ(graph::sampleAtOrBefore(x.data(), 2000, 0, 12.35), 1235);     // on a sample
    EXPECT_EQ(graph::sampleAtOrBefore(x.data(), 2000, 1999, 30.0), 1999);   // beyond the lap
    EXPECT_EQ(graph::sampleAtOrBefore(x.data(), 2000, 34000, 30.0), 1999);  // a start past the lap
    EXPECT_EQ(graph::sampleAtOrBefore(x.data(), 0, 5, 1.0), 0);
    // An X of 0 past the first sample is past the filled part of the array.
    std::array<double, 200> part{};
    for (int i = 0; i < 100; ++i) part[i] = i / 10.0;
    EXPECT_EQ(graph::sampleAtOrBefore(part.data(), 200, 150, 50.0), 99);
    EXPECT_EQ(graph::sampleAtOrBefore(part.data() + 100, 100, 50, 0.0), 0);
    // A two-run shift moves the samples and flattens them against the lap's ends.
    EXPECT_EQ(graph::sampleAtOrBefore(x.data(), 2000, 0, 12.345, 0.5), 1184);
    EXPECT_EQ(graph::sampleAtOrBefore(x.data(), 2000, 0, 0.2, 0.5), 0);  // before the first drawn sample
    EXPECT_EQ(graph::sampleAtOrBefore(x.data(), 2000, 0, 0.0, -0.5), 50);
    // Distance samples 1.4 m apart (fast, few samples a second) and 0.2 m apart (slow, many): always the
    // one at or before the target, never one beyond it however close.
    for (int i = 0; i < 2000; ++i) x[i] = i * 1.4;
    EXPECT_EQ(graph::sampleAtOrBefore(x.data(), 2000, 250, 250.0), 178);
    EXPECT_EQ(graph::sampleAtOrBefore(x.data(), 2000, 250, 251.99), 179);
    for (int i = 0; i < 2000; ++i) x[i] = i * 0.2;
    EXPECT_EQ(graph::sampleAtOrBefore(x.data(), 2000, 250, 250.19), 1250);
    EXPECT_EQ(graph::sampleAtOrBefore(x.data(), 2000, 250, 249.99), 1249);
}

class Navigation : public LapTest {
  protected:
    void SetUp() override {
        LapTest::SetUp();
        panel = openGraphPanel();
        makeLap(2000, 90.0);  // 20 s at 100 samples a second, 25 m a second
        showTrace(0, "Dist ", 1);
        showTrace(1, "Rpm  ", 2);
        showTrace(3, "Valve", 4);
        linearChannel(3, graph::kRawScale, 0.0);
        fillColumn(1, [](int j) { return 8000 + 2000 * std::sin(j / 100.0); });
        fillColumn(3, [](int j) { return 40 + 20 * std::sin(j / 40.0); });
        auto& rows = channels::channelState;
        rows.rowScaleMax[1] = 12000;
        rows.rowScaleMax[3] = 100;
        rows.stripBand[3] = {40, 10};
        graph::plotLapTraces(0);
    }
    void xRange(double& lo, double& hi) {
        platform::ScaleMode mode;
        platform::getAxisScalingMode(panel, ui::PANEL_GRAPH, platform::Axis::X, mode, lo, hi);
    }
    void setXRange(double lo, double hi) {
        platform::setAxisScalingMode(panel, ui::PANEL_GRAPH, platform::Axis::X, platform::ScaleMode::Manual,
                                     lo, hi);
    }
    void putCursor(double x) { platform::setGraphCursor(panel, ui::PANEL_GRAPH, 1, x, 50.0); }
    bool visible(int control) {
        int v = 0;
        platform::getCtrlAttr(panel, control, platform::CtrlAttr::Visible, v);
        return v != 0;
    }
    // A release on table row `row` of the channel value table, as the user's click ends.
    void clickRow(int row) {
        int rows = 0;
        platform::getNumTableRows(panel, ui::PANEL_TLABELS, rows);
        if (rows < 80) platform::insertTableRows(panel, ui::PANEL_TLABELS, -1, 80 - rows);
        platform::setActiveTableCell(panel, ui::PANEL_TLABELS, {1, row});
        platform::testing::fireCtrlEvent(panel, ui::PANEL_TLABELS, platform::EVENT_LEFT_CLICK_UP);
    }
    // A press and its release on the first row of trace k's pair, as a click on the table gives them.
    void pressRow(int row) {
        platform::testing::fireCtrlEvent(panel, ui::PANEL_TLABELS, platform::EVENT_LEFT_CLICK);
        clickRow(row);
    }
    int traceRow(int k) { return graph::traceRowNumber(k); }
    bool cursorLineAt(double x) {
        const auto* line = graphWidget().model().findPlot(graphState.cursorLinePlot);
        return line != nullptr && line->count() > 0 && std::abs(line->xs()[0] - x) < 1e-9;
    }
    platform::detail::GraphWidget& graphWidget() {
        return *static_cast<platform::detail::GraphWidget*>(
            platform::testing::controlWidget(panel, ui::PANEL_GRAPH));
    }

    int panel = 0;
};

TEST_F(Navigation, ZoomHalvesAndDoublesAroundTheCursorWithinTheLap) {
    struct Case {
        double lo, hi, cursor;
        bool in;
        double newLo, newHi;
        int zoomed;
    };
    for (const Case& c : {
             Case{0, 19.99, 10.0, true, 5.0025, 14.9975, 1},  // half the width around the cursor
             Case{0, 19.99, 0.0, true, 0.0, 4.9975, 1},       // cut at the old range's start
             Case{0, 0.05, 0.02, true, 0.0, 0.05, 1},         // below ten samples: no narrower
             Case{8, 12, 10.0, false, 6.0, 14.0, 1},          // twice the width around the cursor
             Case{0, 4, 1.0, false, 0.0, 5.0, 1},             // cut at the lap's start
             Case{5, 19.99, 10, false, 0.0, 19.99, 0},        // back to the whole lap exactly
         }) {
        setXRange(c.lo, c.hi);
        putCursor(c.cursor);
        graphState.zoomed = 0;
        c.in ? graph::zoomIn() : graph::zoomOut();
        double lo = 0, hi = 0;
        xRange(lo, hi);
        EXPECT_DOUBLE_EQ(lo, c.newLo) << c.lo << ".." << c.hi << " at " << c.cursor;
        EXPECT_DOUBLE_EQ(hi, c.newHi) << c.lo << ".." << c.hi << " at " << c.cursor;
        EXPECT_EQ(graphState.zoomed, c.zoomed) << c.lo << ".." << c.hi << " at " << c.cursor;
        EXPECT_FALSE(visible(ui::PANEL_MMA));
    }
    // Restore: the whole lap, the cursor where it was.
    putCursor(3.0);
    graph::restoreGraph();
    double lo = 0, hi = 0, x = 0, y = 0;
    xRange(lo, hi);
    platform::getGraphCursor(panel, ui::PANEL_GRAPH, 1, x, y);
    EXPECT_EQ(lo, 0.0);
    EXPECT_EQ(hi, 19.99);
    EXPECT_EQ(x, 3.0);
    EXPECT_EQ(graphState.zoomed, 0);
    EXPECT_TRUE(visible(ui::PANEL_MMA));
}

TEST_F(Navigation, TheZoomPutsTheCursorBackOnItsSample) {
    putCursor(10.004);
    platform::testing::fireCtrlEvent(panel, ui::PANEL_GRAPH, platform::EVENT_VAL_CHANGED);
    EXPECT_EQ(graphState.cursorIndex, 1000);
    testsupport::User().click(panel, ui::PANEL_ZOOMIN);
    double x = 0, y = 0;
    platform::getGraphCursor(panel, ui::PANEL_GRAPH, 1, x, y);
    EXPECT_DOUBLE_EQ(x, 10.0);
    EXPECT_DOUBLE_EQ(y, graphState.plotY[0][1000]);
}

TEST_F(Navigation, ArrowKeysStepTheCursorOneSampleAndShiftTen) {
    putCursor(10.004);  // between samples: the first step starts from the nearest one
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int sample;
    };
    for (const Case& c :
         {Case{Qt::Key_Right, Qt::NoModifier, 1001}, Case{Qt::Key_Left, Qt::NoModifier, 1000},
          Case{Qt::Key_Left, Qt::ShiftModifier, 990}, Case{Qt::Key_Right, Qt::ShiftModifier, 1000},
          Case{Qt::Key_Left, Qt::NoModifier, 999}}) {
        QTest::keyClick(&graphWidget(), c.key, c.modifiers);
        double x = 0, y = 0;
        platform::getGraphCursor(panel, ui::PANEL_GRAPH, 1, x, y);
        EXPECT_NEAR(x, c.sample / 100.0, 1e-9);
        EXPECT_EQ(graphState.cursorIndex, c.sample) << "the readouts follow, as after a click";
    }
    putCursor(0.05);
    QTest::keyClick(&graphWidget(), Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(graphState.cursorIndex, 0) << "the lap's first sample is as far as it goes";
}

TEST_F(Navigation, TableClicksCycleHighlightHiddenNormalWithOneHighlightAtATime) {
    // Traces 0, 1 and 3 shown: rows 1, 3 and 5 are theirs, row 4 maps to trace 2, row 6 to trace 4.
    for (auto [k, row] : {std::pair{0, 1}, {1, 3}, {2, 4}, {3, 5}, {4, 6}, {16, 6}})
        EXPECT_EQ(graph::traceRowNumber(k), row) << k;

    struct Step {
        int row;
        int fat1, hidden1, fat3, hidden3, dragMode;
    };
    for (const Step& s : {
             Step{3, 1, 0, 0, 0, 1},  // trace 1 highlighted
             Step{5, 0, 0, 1, 0, 1},  // trace 3 highlighted, trace 1 back to normal
             Step{5, 0, 0, 0, 4, 1},  // trace 3 hidden
             Step{5, 0, 0, 0, 0, 1},  // trace 3 normal again
         }) {
        clickRow(s.row);
        EXPECT_EQ(graphState.fatFlag[1], s.fat1) << "row " << s.row;
        EXPECT_EQ(graphState.hiddenFlag[1], s.hidden1) << "row " << s.row;
        EXPECT_EQ(graphState.fatFlag[3], s.fat3) << "row " << s.row;
        EXPECT_EQ(graphState.hiddenFlag[3], s.hidden3) << "row " << s.row;
        EXPECT_EQ(graphState.stripDragMode, s.dragMode) << "row " << s.row;
    }
    // Hidden traces are replotted transparent, highlighted ones fat.
    clickRow(5);
    clickRow(5);
    EXPECT_EQ(graphWidget().model().findPlot(graphState.tracePlot[3])->colour, platform::TRANSPARENT);

    // With the MAX/MIN header shown every channel row sits one lower: row 4 is trace 1's.
    clickRow(5);
    graphState.mmaState = 1;
    clickRow(4);
    EXPECT_EQ(graphState.fatFlag[1], 1);
    EXPECT_EQ(graphState.fatFlag[2], 0);

    // Rows far down the table (delta section) keep their state without touching anything else.
    clickRow(75);
    EXPECT_EQ(graphState.tableRowState[74], 1);
}

TEST_F(Navigation, AMarkedRowKeepsANewHighlightFromHappening) {
    clickRow(3);
    putCursor(5.0);
    platform::testing::fireCtrlEvent(panel, ui::PANEL_GRAPH, platform::EVENT_VAL_CHANGED);
    EXPECT_EQ(graphState.tableRowState[3], 3);
    clickRow(5);  // another row is marked: the click leaves trace 3 normal
    EXPECT_EQ(graphState.fatFlag[3], 0);
    EXPECT_EQ(graphState.fatFlag[1], 1);
    clickRow(3);  // the marked row: its trace back to normal
    EXPECT_EQ(graphState.fatFlag[1], 0);
}

TEST_F(Navigation, TheReleaseOfADragPastTheLapsEndIsNotATableClick) {
    putCursor(19.99);
    platform::testing::fireCtrlEvent(panel, ui::PANEL_GRAPH, platform::EVENT_VAL_CHANGED);
    clickRow(3);
    EXPECT_EQ(graphState.fatFlag[1], 0);
    clickRow(3);
    EXPECT_EQ(graphState.fatFlag[1], 1);
}

TEST_F(Navigation, AClickOnTheTableCountsWithTheCursorOnTheLapsEndAndKeepsTheCursorLine) {
    const int row3 = traceRow(3);
    for (double x : {19.99, 19.98, 10.0}) {
        SCOPED_TRACE(x);
        graph::clearTraceMarks();
        graph::plotLapTraces(0);
        putCursor(x);
        platform::testing::fireCtrlEvent(panel, ui::PANEL_GRAPH, platform::EVENT_VAL_CHANGED);
        ASSERT_EQ(graphState.tableClickGuard, 1);
        pressRow(row3);  // highlighted at the first click
        EXPECT_EQ(graphState.fatFlag[3], 1);
        EXPECT_TRUE(cursorLineAt(x));
        pressRow(row3);  // hidden
        EXPECT_EQ(graphState.hiddenFlag[3], 4);
        EXPECT_TRUE(cursorLineAt(x));
    }
}

TEST_F(Navigation, AToggleWhileZoomedShowsTheSameStretchAndZoomStillWorks) {
    putCursor(10.0);
    platform::testing::fireCtrlEvent(panel, ui::PANEL_GRAPH, platform::EVENT_VAL_CHANGED);
    testsupport::User().click(panel, ui::PANEL_ZOOMIN);
    testsupport::User().click(panel, ui::PANEL_ZOOMIN);  // 7.5 .. 12.5 s
    double lo = 0, hi = 0;
    xRange(lo, hi);
    ASSERT_NEAR(lo, 7.5, 0.01);
    ASSERT_NEAR(hi, 12.5, 0.01);

    testsupport::User().click(panel, ui::PANEL_TLABELS_2);  // to distance: 25 m a second
    ASSERT_EQ(graphState.xAxisDistance, 1);
    xRange(lo, hi);
    EXPECT_NEAR(lo, 7.5 * 25, 0.5);
    EXPECT_NEAR(hi, 12.5 * 25, 0.5);
    EXPECT_EQ(graphState.zoomed, 1);
    EXPECT_NEAR(graphState.lapXmax, 1999 * 0.25, 1e-6);

    // Zoom out widens in metres until the whole lap shows.
    for (int i = 0; i < 4 && graphState.zoomed == 1; ++i) testsupport::User().click(panel, ui::PANEL_ZOOMOUT);
    xRange(lo, hi);
    EXPECT_EQ(graphState.zoomed, 0);
    EXPECT_DOUBLE_EQ(lo, 0.0);
    EXPECT_NEAR(hi, 1999 * 0.25, 1e-6);

    // Back to time from a zoom deep in the lap: the same seconds, not the metres read as seconds.
    putCursor(400.0);
    platform::testing::fireCtrlEvent(panel, ui::PANEL_GRAPH, platform::EVENT_VAL_CHANGED);
    testsupport::User().click(panel, ui::PANEL_ZOOMIN);
    testsupport::User().click(panel, ui::PANEL_TLABELS_2);
    ASSERT_EQ(graphState.xAxisDistance, 0);
    xRange(lo, hi);
    EXPECT_NEAR(lo, (400.0 - 1999 * 0.25 / 4) / 25, 0.05);
    EXPECT_NEAR(hi, std::min(400.0 + 1999 * 0.25 / 4, 1999 * 0.25) / 25, 0.05);
    EXPECT_NEAR(graphState.lapXmax, 19.99, 1e-9);
    double x = 0, y = 0;
    platform::getGraphCursor(panel, ui::PANEL_GRAPH, 1, x, y);
    EXPECT_NEAR(x, 16.0, 0.02) << "the cursor stays on its sample";
}

TEST_F(Navigation, AZoomedStretchWithNoDistanceGivesTheWholeLapBack) {
    fillColumn(2, [](int j) { return j < 200 ? 0.0 : 90.0; });  // the car stands for the first 2 s
    graph::plotLapTraces(0);
    graphState.zoomed = 1;
    setXRange(0.0, 1.5);
    testsupport::User().click(panel, ui::PANEL_TLABELS_2);
    ASSERT_EQ(graphState.xAxisDistance, 1);
    double lo = 0, hi = 0;
    xRange(lo, hi);
    EXPECT_EQ(graphState.zoomed, 0);
    EXPECT_DOUBLE_EQ(lo, 0.0);
    EXPECT_DOUBLE_EQ(hi, graphState.lapX[1999]);
    EXPECT_NEAR(hi, 1800 * 0.25, 0.5);
}

TEST_F(Navigation, AHighlightedBandIsGrabbedAtItsLowestPointAndDraggedWithTheMouse) {
    clickRow(5);  // trace 3 highlighted: strip-drag mode on
    ASSERT_EQ(graphState.stripDragMode, 1);
    const double lowest = graphState.plotY[3][graphState.chanMinIndex[3]];
    auto& g = graphWidget();
    const platform::detail::Transform t = g.transform();
    auto at = [&](double x, double y) { return QPoint(std::lround(t.px(x)), std::lround(t.py(y))); };
    // Cursor 1 taken from the middle of the lap to its right end at the trace's lowest point, then up.
    platform::setGraphCursor(panel, ui::PANEL_GRAPH, 1, 10.0, 60.0);
    QTest::mousePress(&g, Qt::LeftButton, {}, at(10.0, 60.0));
    QTest::mouseMove(&g, at(19.95, lowest));
    EXPECT_EQ(graphState.bandGrabbed, 1);
    EXPECT_EQ(graphState.grabAtMin, 1);
    QTest::mouseMove(&g, at(19.95, lowest + 20.0));
    const auto band = channels::channelState.stripBand[3];
    EXPECT_NEAR(band.minPct, 10 + 20, 1);
    EXPECT_EQ(band.maxPct - band.minPct, 30);
    EXPECT_EQ(graphState.traceDragged, 3);
    // Back to the left: released, the band stays where it was dropped.
    QTest::mouseMove(&g, at(15.0, 50.0));
    QTest::mouseRelease(&g, Qt::LeftButton, {}, at(15.0, 50.0));
    EXPECT_EQ(graphState.bandGrabbed, 0);
    EXPECT_EQ(channels::channelState.stripBand[3].minPct, band.minPct);
}

TEST_F(Navigation, TheXBaseToggleRecordsTheWholeConfigurationPath) {
    const std::string path = "c:\\MORVEX\\QUORVIST\\Chncfg\\Track.wet.cfg";
    platform::makeFolders("c:\\MORVEX\\QUORVIST");
    channels::setConfigPath(path);
    testsupport::User().click(panel, ui::PANEL_TLABELS_2);
    EXPECT_EQ(graphState.xAxisDistance, 1);
    EXPECT_NEAR(graphState.lapX[1999], 1999 * 0.25, 1e-6);
    EXPECT_FALSE(visible(ui::PANEL_LAPLIVE));
    std::ifstream file(drives.host() + "/MORVEX/QUORVIST/Last.lst", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), 260u);
    EXPECT_EQ(std::string(bytes.c_str()), path + "#1");

    testsupport::User().click(panel, ui::PANEL_TLABELS_2);
    EXPECT_EQ(graphState.xAxisDistance, 0);
    std::ifstream again(drives.host() + "/MORVEX/QUORVIST/Last.lst", std::ios::binary);
    const std::string back((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>());
    EXPECT_EQ(std::string(back.c_str()), path + "#0");
}

TEST_F(Navigation, NoDistanceNoDistanceBaseAndNoConfigurationNoRecord) {
    makeLap(2000, 0.0);
    graph::plotLapTraces(0);
    core::settings.uiFlags = 1;
    popups.expectMessage("DISTANCE VALUE NOT AVAILABLE");
    testsupport::User().click(panel, ui::PANEL_TLABELS_2);
    EXPECT_EQ(graphState.xAxisDistance, 0);

    makeLap(2000, 90.0);
    graph::plotLapTraces(0);
    platform::makeFolders("c:\\MORVEX\\QUORVIST");
    testsupport::User().click(panel, ui::PANEL_TLABELS_2);
    EXPECT_EQ(graphState.xAxisDistance, 1);
    EXPECT_FALSE(std::ifstream(drives.host() + "/MORVEX/QUORVIST/Last.lst").good());
}

TEST_F(Navigation, CompareShiftArmsDragsAndAppliesOnlyWithTwoRunsOverlaid) {
    graphState.refLap = 1;
    core::settings.uiFlags = 1;
    testsupport::User().rightDoubleClick(panel, ui::PANEL_GRAPH);  // one run: nothing asked
    core::compare.twoRunCompare = 1;
    core::compare.compareStage = 2;
    core::compare.overlayActive = 1;
    putCursor(5.0);
    popups.expectConfirm(1, "SHIFT PLOT ?");
    testsupport::User().rightDoubleClick(panel, ui::PANEL_GRAPH);
    EXPECT_EQ(graphState.shifting, 1);
    putCursor(7.0);
    platform::testing::fireCtrlEvent(panel, ui::PANEL_GRAPH, platform::EVENT_VAL_CHANGED);
    EXPECT_DOUBLE_EQ(graphState.compareShift, 2.0);
    EXPECT_DOUBLE_EQ(graphState.shiftedX[0], 2.0);
    EXPECT_DOUBLE_EQ(graphState.shiftedX[1999], 19.99);  // flattened against the lap's end
    putCursor(6.0);                                      // applied where the cursor stands now
    testsupport::User().rightDoubleClick(panel, ui::PANEL_GRAPH);
    EXPECT_EQ(graphState.shifting, 0);
    EXPECT_DOUBLE_EQ(graphState.compareShift, 1.0);

    popups.expectConfirm(0, "SHIFT PLOT ?");
    testsupport::User().rightDoubleClick(panel, ui::PANEL_GRAPH);
    EXPECT_EQ(graphState.compareShift, 0.0);

    // Armed, then the comparison ends: the cursor is followed again.
    popups.expectConfirm(1, "SHIFT PLOT ?");
    testsupport::User().rightDoubleClick(panel, ui::PANEL_GRAPH);
    core::compare = {};
    putCursor(12.0);
    platform::testing::fireCtrlEvent(panel, ui::PANEL_GRAPH, platform::EVENT_VAL_CHANGED);
    EXPECT_EQ(graphState.shifting, 0);
    EXPECT_EQ(graphState.cursorIndex, 1200);
}

}  // namespace
}  // namespace graphtest
