// The readout refresh after a cursor move: where the value table reads each lap by compare state, the
// band edge marks of the highlighted trace, and the plot cursor 1 is placed on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/analysis_state.h"
#include "graph/band_marks.h"
#include "graph/conversions.h"
#include "graph/cursor_follow.h"
#include "graph/lap_plot.h"
#include "graph/palettes.h"
#include "lap_fixture.h"
#include "laps/lap_state.h"
#include "platform/graph.h"
#include "platform/graph_widget.h"
#include "platform/testing.h"

namespace graphtest {
namespace {

using graph::graphState;
using platform::detail::Plot;
using platform::detail::PlotKind;

class ReadoutRefresh : public LapTest {
  protected:
    void SetUp() override {
        LapTest::SetUp();
        laps::delta = {};
        panel = openGraphPanel();
        makeLap(2001);  // 20 s at 100 samples a second
        showTrace(1, "Rpm  ", 2);
        showTrace(5, "Thr  ", 4);
        linearChannel(5, graph::kRawScale, 0.0);
        fillColumn(1, [](int j) { return 1000 + j; });
        fillColumn(5, [](int j) { return j == 700 ? 90.0 : j == 300 ? 10.0 : 50.0; });
        channels::channelState.rowScaleMax[1] = 20000;
        channels::channelState.rowScaleMax[5] = 100;
        graph::plotLapTraces(0);
    }
    void TearDown() override {
        laps::delta = {};
        LapTest::TearDown();
    }
    std::vector<const Plot*> plotsOf(PlotKind kind) {
        auto* w = static_cast<platform::detail::GraphWidget*>(
            platform::testing::controlWidget(panel, ui::PANEL_GRAPH));
        std::vector<const Plot*> out;
        for (const Plot& p : w->model().plots())
            if (p.kind == kind) out.push_back(&p);
        return out;
    }
    void highlight(int k) {
        graphState.fatFlag[k] = 1;
        graphState.stripDragMode = 1;
    }
    int panel = 0;
};

TEST_F(ReadoutRefresh, ReadoutOffsetsAndHandlesFollowTheCompareState) {
    struct Case {
        const char* state;
        int overlay, stage, view, pending;
        int readout, readout2;  // after the refresh
        bool marks;
    };
    // The caller left the readouts at 50 and 60; the cursor is on samples 100 and 200.
    const Case cases[] = {
        {"no compare", 0, 0, 0, 0, 50, 60, true},
        {"reference kept", 1, 1, 0, 0, 50, 60, false},
        {"two laps", 1, 2, 0, 0, 100, 200, false},
        {"two laps, histogram view", 1, 2, 1, 0, 100, 200, false},
        {"two laps, circuit-by-channel view", 1, 2, 2, 0, 50, 200, false},
        {"two laps, circuit-by-channel view, map offset pending", 1, 2, 2, 1, 50, 300, false},
        {"stage 2 without an overlay", 0, 2, 0, 0, 50, 60, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        auto& g = graphState;
        core::compare.overlayActive = c.overlay;
        core::compare.compareStage = c.stage;
        analysis::viewState.analysisMode = c.view;
        g.mapReadoutPending = c.pending;
        g.mapReadoutIndex2 = 300;
        g.cursorIndex = 100;
        g.cursorIndex2 = 200;
        g.readoutIndex = 50;
        g.readoutIndex2 = 60;
        highlight(5);
        graph::refreshCursorReadouts();
        EXPECT_EQ(g.readoutIndex, c.readout);
        EXPECT_EQ(g.readoutIndex2, c.readout2);
        EXPECT_EQ(g.mapReadoutPending, 0);
        EXPECT_EQ(plotsOf(PlotKind::Polygon).size(), c.marks ? 2u : 0u);
        if (c.pending) {  // the map offset is read once; later refreshes follow the cursor again
            graph::refreshCursorReadouts();
            EXPECT_EQ(g.readoutIndex2, 200);
        }
        g.fatFlag.fill(0);
        graph::refreshCursorReadouts();  // no trace highlighted any more: the marks go
    }
}

TEST_F(ReadoutRefresh, BandEdgeMarksShowWhereTheHighlightedBandCanBeGrabbed) {
    struct Case {
        const char* state;
        int grabAtMin, grabAtMax, hidden;
        bool low, high;  // the mark at the lowest and at the highest level is visible
    };
    const Case cases[] = {
        {"nothing grabbed", 0, 0, 0, true, true},
        {"lowest edge dragged", 1, 0, 0, true, false},
        {"highest edge dragged", 0, 1, 0, false, true},
        {"hidden trace", 0, 0, 6, false, false},
    };
    const double end = graphState.lapX[2000];
    ASSERT_DOUBLE_EQ(end, 20.0);
    const double low = graphState.plotY[5][300], high = graphState.plotY[5][700];
    ASSERT_LT(low, high);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        auto& g = graphState;
        highlight(5);
        g.grabAtMin = c.grabAtMin;
        g.grabAtMax = c.grabAtMax;
        g.bandGrabbed = c.grabAtMin | c.grabAtMax;
        g.hiddenFlag[5] = c.hidden;
        // The marks stay at the lap's end wherever the cursor is, and each move replaces the last pair.
        for (int i : {150, 1200, 40}) {
            g.cursorIndex = g.readoutIndex = i;
            graph::refreshCursorReadouts();
        }
        const auto marks = plotsOf(PlotKind::Polygon);
        if (c.hidden) {
            EXPECT_TRUE(marks.empty());
            continue;
        }
        ASSERT_EQ(marks.size(), 2u);
        const int colour = graph::tableColour(4);
        for (int m = 0; m < 2; ++m) {
            const double level = m == 0 ? low : high;
            const bool visible = m == 0 ? c.low : c.high;
            const Plot& p = *marks[m];
            ASSERT_EQ(p.count(), 3);
            EXPECT_EQ(std::vector<double>(p.xs(), p.xs() + 3), (std::vector<double>{19.8, 19.8, 20.0}));
            EXPECT_EQ(std::vector<double>(p.ys(), p.ys() + 3),
                      (std::vector<double>{level - 1.0, level + 1.0, level}));
            EXPECT_EQ(p.colour, visible ? colour : platform::TRANSPARENT) << m;
            EXPECT_EQ(p.fillColour, visible ? colour : platform::TRANSPARENT) << m;
        }
    }
}

TEST_F(ReadoutRefresh, MarksSpanTheLastHundredthOfTheLapAndGoWithTheHighlight) {
    auto& g = graphState;
    highlight(5);
    graph::plotChannelCursorMarks(5, 1200.0);
    const auto marks = plotsOf(PlotKind::Polygon);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_DOUBLE_EQ(marks[0]->xs()[0], 1188.0);
    EXPECT_DOUBLE_EQ(marks[0]->xs()[2], 1200.0);

    // A flat trace: both marks on one level.
    g.chanMaxIndex[5] = g.chanMinIndex[5] = 10;
    graph::plotChannelCursorMarks(5, 95.0);
    const auto flat = plotsOf(PlotKind::Polygon);
    ASSERT_EQ(flat.size(), 2u);
    EXPECT_EQ(flat[0]->ys()[2], flat[1]->ys()[2]);
    EXPECT_DOUBLE_EQ(flat[0]->xs()[0], 94.05);

    // The highlight gone: nothing drawn, and a drag left half done is forgotten.
    g.fatFlag.fill(0);
    g.bandGrabbed = g.grabAtMax = 1;
    graph::plotChannelCursorMarks(5, 95.0);
    EXPECT_TRUE(plotsOf(PlotKind::Polygon).empty());
    EXPECT_EQ(g.stripDragMode, 0);
    EXPECT_EQ(g.bandGrabbed, 0);
    EXPECT_EQ(g.grabAtMax, 0);
    EXPECT_EQ(g.grabAtMin, 0);
}

TEST_F(ReadoutRefresh, CursorPlotIsTheFirstTraceOnTheGraph) {
    auto& g = graphState;
    struct Case {
        std::vector<int> plots;  // tracePlot[0..]
        int before, after;
    };
    const Case cases[] = {
        {{0, 41, 42}, 7, 41},
        {{33, 41}, 7, 33},
        {{0, 0, 0, 55}, 7, 55},
        {{}, 7, 7},  // no trace on the graph: the last choice stays
    };
    for (const Case& c : cases) {
        g.tracePlot.fill(0);
        for (std::size_t k = 0; k < c.plots.size(); ++k) g.tracePlot[k] = c.plots[k];
        g.cursorPlot = c.before;
        graph::pickCursorPlot();
        EXPECT_EQ(g.cursorPlot, c.after);
    }
    // On the real lap: cursor 1 placed by index lands on that sample of the first trace.
    graph::plotLapTraces(0);
    graph::pickCursorPlot();
    EXPECT_EQ(g.cursorPlot, g.tracePlot[1]);
    ASSERT_EQ(platform::setGraphCursorIndex(panel, ui::PANEL_GRAPH, 1, g.cursorPlot, 1234), 0);
    double x = 0, y = 0;
    platform::getGraphCursor(panel, ui::PANEL_GRAPH, 1, x, y);
    EXPECT_DOUBLE_EQ(x, 12.34);
}

}  // namespace
}  // namespace graphtest
