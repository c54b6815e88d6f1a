#include "analysis/max_min_cursors.h"

#include <gtest/gtest.h>

#include "analysis/analysis_fixture.h"
#include "channels/channel_state.h"
#include "core/settings.h"

namespace analysistest {
namespace {

class MaxMinCursors : public AnalysisTest {
  protected:
    void SetUp() override {
        AnalysisTest::SetUp();
        openRun(5, 2);
    }
    static int cursorColour(int cursor) {
        int colour = 0;
        platform::getCursorAttr(panel(), PANEL_GRAPH, cursor, platform::CursorAttr::Colour, colour);
        return colour;
    }
    static int cursorIndex(int cursor) {
        int plot = 0, index = -1;
        platform::getGraphCursorIndex(panel(), PANEL_GRAPH, cursor, plot, index);
        return index;
    }
    static int state() { return graph::graphState.mmaState; }
};

TEST_F(MaxMinCursors, ClicksAlternateMaximaAndMinimaAndALapChangeStartsAgain) {
    const auto& g = graph::graphState;
    ASSERT_GT(g.tracePlot[2], 0) << "the speed trace is plotted";
    user.click(panel(), PANEL_MMA);
    EXPECT_EQ(state(), 1);
    EXPECT_EQ(cursorIndex(3), g.chanMaxIndex[2]);
    EXPECT_EQ(cursorIndex(3), 0) << "a constant channel: the lap's first sample";
    EXPECT_EQ(cursorColour(3), 0xFFFFFF);
    int enabled = 1;
    platform::getCursorAttr(panel(), PANEL_GRAPH, 3, platform::CursorAttr::Enabled, enabled);
    EXPECT_EQ(enabled, 0) << "the markers are not the user's to drag";
    user.click(panel(), PANEL_MMA);
    EXPECT_EQ(state(), 2);
    EXPECT_EQ(cursorIndex(3), g.chanMinIndex[2]);
    user.click(panel(), PANEL_MMA);
    EXPECT_EQ(state(), 1);

    // The one cycle the readout reads: a lap change ends it, and the next click shows maxima.
    user.click(panel(), PANEL_MMA);
    ASSERT_EQ(state(), 2);
    user.commit(panel(), PANEL_LAPPLUS);
    EXPECT_EQ(state(), 0);
    EXPECT_EQ(cursorColour(3), platform::TRANSPARENT);
    user.click(panel(), PANEL_MMA);
    EXPECT_EQ(state(), 1);
}

TEST_F(MaxMinCursors, AnUnplottedRowStaysHiddenAndOutdoorMarkersAreBlack) {
    channels::channelState.rowEnable[11] = 1;
    graph::graphState.tracePlot[11] = 0;
    core::settings.outdoorColours = 1;
    user.click(panel(), PANEL_MMA);
    EXPECT_EQ(cursorColour(12), platform::TRANSPARENT);
    EXPECT_EQ(cursorColour(3), 0x000000);
    core::settings.outdoorColours = 0;
}

}  // namespace
}  // namespace analysistest
