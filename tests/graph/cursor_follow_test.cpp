// Following cursor 1: the zoomed window's paging at its edges, the compare stage that leaves the cursor
// unfollowed, and the value table read at the cursor's sample.
#include "graph/cursor_follow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "graph/lap_plot.h"
#include "lap_fixture.h"
#include "platform/graph.h"
#include "platform/table.h"

namespace graphtest {
namespace {

using graph::graphState;

class CursorFollow : public LapTest {
  protected:
    void SetUp() override {
        LapTest::SetUp();
        panel = openGraphPanel();
        makeLap(14001);  // 140 s at 100 samples a second
        showTrace(0, "Dist ", 1);
        showTrace(1, "Rpm  ", 2);
        fillColumn(1, [](int j) { return 1000 + j; });
        channels::channelState.rowScaleMax[1] = 20000;
        graph::plotLapTraces(0);
    }
    void moveCursor(double x) {
        platform::setGraphCursor(panel, ui::PANEL_GRAPH, 1, x, 30.0);
        graph::syncCursor();
    }
    std::string cell(int row) {
        std::string t;
        platform::getTableCellVal(panel, ui::PANEL_TLABELS, {1, row}, t);
        return t;
    }
    int panel = 0;
};

TEST_F(CursorFollow, AZoomedWindowPagesAtItsEdges) {
    struct Case {
        double zoomMin, zoomMax, lapMin, lapMax, cursor;
        double newMin, newMax, cursorAfter;
    };
    const Case cases[] = {
        {100, 120, 0, 140, 119.97, 110, 130, 120},
        {100, 120, 0, 125, 119.97, 100, 125, 112.5},
        {100, 120, 0, 130, 119.97, 100, 130,
         115},  // a right end equal to the lap's end counts as reaching it
        {2, 6, 0, 140, 2.03, 0, 4, 2},
        {1, 5, 0, 140, 1.02, 0, 5, 2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.zoomMin) + ".." + std::to_string(c.zoomMax));
        auto& g = graphState;
        g.zoomed = 1;
        g.zoomXmin = c.zoomMin;
        g.zoomXmax = c.zoomMax;
        g.lapXmin = c.lapMin;
        g.lapXmax = c.lapMax;
        moveCursor(c.cursor);
        EXPECT_DOUBLE_EQ(g.zoomXmin, c.newMin);
        EXPECT_DOUBLE_EQ(g.zoomXmax, c.newMax);
        double x = 0, y = 0;
        platform::getGraphCursor(panel, ui::PANEL_GRAPH, 1, x, y);
        EXPECT_DOUBLE_EQ(x, c.cursorAfter);
        EXPECT_DOUBLE_EQ(y, 50.0);
        // The readouts stay those of the sample the cursor was on (119.97 s is sample 11997, though
        // 119.97 x 100 truncates to 11996).
        EXPECT_EQ(g.cursorIndex, std::lround(c.cursor * kRate));
    }
}

TEST_F(CursorFollow, TheTableReadsTheSampleUnderTheCursorUnlessAReferenceLapWaits) {
    moveCursor(12.345);
    EXPECT_EQ(graphState.cursorIndex, 1234);
    EXPECT_EQ(cell(3), "Rpm  =     2234  rpm");
    core::compare.compareStage = 1;
    moveCursor(50.0);
    EXPECT_EQ(graphState.cursorIndex, 1234);
    EXPECT_EQ(cell(3), "Rpm  =     2234  rpm");
    core::compare.compareStage = 0;
    moveCursor(500.0);  // past the lap's end: its last sample
    EXPECT_EQ(graphState.cursorIndex, 14000);
    EXPECT_EQ(cell(3), "Rpm  =    15000  rpm");
}

}  // namespace
}  // namespace graphtest
