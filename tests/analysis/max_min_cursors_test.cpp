/*
 * Tests the max/min marker cycle on the lap graph. Each click on PANEL_MMA moves
 * graphState.mmaState between 1 (markers on each plotted trace's maximum) and 2 (its minimum). A
 * lap change, zoom, restore, compare or view button returns the state to 0 and makes the markers
 * transparent. The fixture opens lap 2 and reads each cursor's colour and index through the
 * platform calls.
 */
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
    // The first click gives state 1. A trace's marker is cursor trace + 1, so cursor 3 stands on
    // trace 2's maximum, and cursor 12 later belongs to trace 11.
    user.click(panel(), PANEL_MMA);
    EXPECT_EQ(state(), 1);
    EXPECT_EQ(cursorIndex(3), g.chanMaxIndex[2]);
    EXPECT_EQ(cursorIndex(3), 0) << "a constant channel: the lap's first sample";
    EXPECT_EQ(cursorColour(3), 0xFFFFFF);
    int enabled = 1;
    platform::getCursorAttr(panel(), PANEL_GRAPH, 3, platform::CursorAttr::Enabled, enabled);
    EXPECT_EQ(enabled, 0) << "the markers are not the user's to drag";
    // Later clicks alternate between minima and maxima, 2 then 1, and never fall back to 0.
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

// Commands that leave the cursor where it is end the markers as a cursor move does: the readout shows the
// cursor's values again, never under "MAX" or "MIN".
TEST_F(MaxMinCursors, ZoomRestoreCompareAndViewsEndTheMarkers) {
    struct Case {
        const char* what;
        int control, event;
    };
    const Case cases[] = {
        {"zoom in", PANEL_ZOOMIN, platform::EVENT_COMMIT},
        {"zoom out", PANEL_ZOOMOUT, platform::EVENT_COMMIT},
        {"restore", PANEL_RESTORE, platform::EVENT_COMMIT},
        {"compare", PANEL_COMP, platform::EVENT_LEFT_CLICK},
        {"histogram and XY view", PANEL_Histo, platform::EVENT_LEFT_CLICK},
        {"torque view", PANEL_PWR, platform::EVENT_LEFT_CLICK},
    };
    // Each case starts from fresh analysis and compare state, so effects of the previous control
    // do not carry over.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetAnalysis();
        core::compare = {};
        openRun(5, 2);
        // A speed that rises through the lap: its maximum is not where the cursor stands.
        for (int i = 0; i < core::run1.sampleCount; ++i) core::run1.sample(i, 2) = 20 + i;
        laps::updateLapDisplay(0);
        // The cursor's speed is recorded before MMA is clicked. Because speed rises, the maximum's
        // readout differs from it.
        lapstest::dragGraphCursor(panel(), 1.0);
        ASSERT_EQ(lapstest::speedReadouts(panel()).size(), 1u);
        const double atCursor = lapstest::speedReadouts(panel())[0];
        user.click(panel(), PANEL_MMA);
        ASSERT_EQ(lapstest::valueTableLines(panel()).at(0), "MAX");
        ASSERT_NE(lapstest::speedReadouts(panel())[0], atCursor);

        platform::testing::fireCtrlEvent(panel(), c.control, c.event);
        EXPECT_EQ(state(), 0);
        EXPECT_EQ(cursorColour(3), platform::TRANSPARENT);
        for (const std::string& line : lapstest::valueTableLines(panel())) {
            EXPECT_NE(line, "MAX");
            EXPECT_NE(line, "MIN");
        }
        ASSERT_FALSE(lapstest::speedReadouts(panel()).empty());
        EXPECT_EQ(lapstest::speedReadouts(panel())[0], atCursor);
    }
}

TEST_F(MaxMinCursors, AnUnplottedRowStaysHiddenAndOutdoorMarkersAreBlack) {
    // Row 11 is enabled but its trace is not plotted, so cursor 12 stays transparent. With outdoor
    // colours on, the shown marker is black instead of white.
    channels::channelState.rowEnable[11] = 1;
    graph::graphState.tracePlot[11] = 0;
    core::settings.outdoorColours = 1;
    user.click(panel(), PANEL_MMA);
    EXPECT_EQ(cursorColour(12), platform::TRANSPARENT);
    EXPECT_EQ(cursorColour(3), 0x000000);
    // The setting is global, so it is put back for the tests that follow.
    core::settings.outdoorColours = 0;
}

}  // namespace
}  // namespace analysistest
