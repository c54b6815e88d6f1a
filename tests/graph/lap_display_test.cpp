/*
 * Tests the lap display: how a lap label maps to a lap number, how showLap ends any compare and
 * shows the labelled lap with its time, cursor and plotted traces, how a run-one pick made while
 * browsing keeps the compared lap and marks the controls red, and when split marks apply. The
 * fixture builds a second lap of 200 samples after a first of 100, so lap 2 is current and the
 * label "In/2" points at it.
 */
#include "graph/lap_display.h"

#include <gtest/gtest.h>

#include "circuit/map_loading.h"
#include "lap_fixture.h"
#include "platform/graph.h"

namespace graphtest {
namespace {

using platform::CtrlAttr;

// "In" maps to the total count, "Out", empty and unparsable labels map to 1, and a number n maps
// to n + 1 even past the total ("12" gives 13). A leading space is still parsed (" 3/9" gives 4).
TEST(LapDisplay, LapLabelNamesTheListPosition) {
    struct Case {
        const char* label;
        int lap;
    };
    for (const Case c :
         {Case{"In/9", 9}, {"Out/9", 1}, {"7/9", 8}, {"", 1}, {" 3/9", 4}, {"x/9", 1}, {"12", 13}})
        EXPECT_EQ(graph::lapFromLabel(c.label, 9), c.lap) << c.label;
}

class LapDisplayPanel : public LapTest {
  protected:
    void SetUp() override {
        LapTest::SetUp();
        circuit::mapState = {};
        // makeLap sets lapCount to 2 and curLap to 2 because samples come before the lap.
        makeLap(200, 36.0, 100);  // two entries: 1 s, then 2 s
        core::run1.lapTime[1] = {0, 1, 0};
        // These are the lap time entries that showLap writes into the three time controls, read
        // together as "0:02:005".
        core::run1.lapTime[2] = {5, 2, 0};
        showTrace(2, "Speed");
        panel = openGraphPanel();
        platform::setCtrlVal(panel, ui::PANEL_LAP, "In/2");
    }
    bool shown(int control) const {
        int value = -1;
        platform::getCtrlAttr(panel, control, CtrlAttr::Visible, value);
        return value == 1;
    }
    int attr(int control, CtrlAttr a) const {
        int value = -1;
        platform::getCtrlAttr(panel, control, a, value);
        return value;
    }
    std::string text(int control) const {
        std::string value;
        platform::getCtrlVal(panel, control, value);
        return value;
    }
    // A two-run compare on screen: its flags, its shift and the compared lap's controls.
    void compareOnScreen() {
        core::compare.compareStage = 2;
        core::compare.overlayActive = 1;
        core::compare.twoRunCompare = 1;
        core::compare.twoRunDrawn = 1;
        graph::graphState.compareShift = 0.4;
        for (int control : {ui::PANEL_CMP2, ui::PANEL_LAP_2, ui::PANEL_LAPTIME1C, ui::PANEL_FILENAME_1})
            platform::setCtrlAttr(panel, control, CtrlAttr::Visible, 1);
    }
    int panel = 0;
};

TEST_F(LapDisplayPanel, EndsEveryCompareAndShowsTheLapOfTheLabel) {
    compareOnScreen();
    platform::setCtrlAttr(panel, ui::PANEL_LAPLIST, CtrlAttr::Visible, 1);
    // The panel is hidden first so that the later Visible check shows that showLap displays it
    // again.
    platform::hidePanel(panel);
    graph::showLap(0);

    EXPECT_EQ(graph::graphState.curLap, 2);
    EXPECT_EQ(text(ui::PANEL_LAPTIME3) + text(ui::PANEL_LAPTIME1) + text(ui::PANEL_LAPTIME2), "0:02:005");
    EXPECT_EQ(attr(ui::PANEL_LAPTIME1, CtrlAttr::TextBgColour), platform::TRANSPARENT);
    EXPECT_EQ(core::compare.compareStage, 0);
    EXPECT_EQ(core::compare.overlayActive, 0);
    EXPECT_EQ(core::compare.twoRunCompare, 0);
    EXPECT_EQ(core::compare.twoRunDrawn, 0);
    EXPECT_EQ(graph::graphState.compareShift, 0.0) << "no shift left over to offset later views";
    for (int control :
         {ui::PANEL_CMP2, ui::PANEL_LAP_2, ui::PANEL_LAPTIME1C, ui::PANEL_FILENAME_1, ui::PANEL_COMP})
        EXPECT_FALSE(shown(control)) << control;
    EXPECT_TRUE(shown(ui::PANEL_LAP));
    EXPECT_NE(graph::graphState.tracePlot[2], 0) << "the lap is plotted";
    double x = -1, y = -1;
    platform::getGraphCursor(panel, ui::PANEL_GRAPH, 1, x, y);
    // Cursor 1 stands at x 0, the start of the new lap.
    EXPECT_EQ(x, 0.0);
    EXPECT_NE(graph::graphState.cursorLinePlot, 0);
    int visible = 0;
    platform::getPanelAttr(panel, platform::PanelAttr::Visible, visible);
    EXPECT_EQ(visible, 1) << "the graph panel is displayed";
    EXPECT_FALSE(shown(ui::PANEL_LAPLIST)) << "the cursor's readouts followed the new lap";
    // The lap button goes back to grey, unlike the red kept when run one is picked again.
    EXPECT_EQ(attr(ui::PANEL_LAPPLUS, CtrlAttr::ButtonColour), graph::kLapButtonGrey);
}

TEST_F(LapDisplayPanel, RunOnePickedAgainKeepsTheComparedLapAndTurnsRed) {
    compareOnScreen();
    // With browserRequester set, showLap(1) leaves the compare in place, unlike showLap(0) above.
    core::compare.browserRequester = 1;
    graph::showLap(1);
    EXPECT_TRUE(shown(ui::PANEL_CMP2));
    EXPECT_TRUE(shown(ui::PANEL_LAP_2));
    EXPECT_FALSE(shown(ui::PANEL_FILENAME_1));
    for (int control : {ui::PANEL_TEXTMSG_6, ui::PANEL_LAPPLUS, ui::PANEL_LAPMIN})
        EXPECT_EQ(attr(control, CtrlAttr::ButtonColour), graph::kRedColour) << control;
    EXPECT_EQ(attr(ui::PANEL_LAPTIME2, CtrlAttr::TextBgColour), graph::kRedColour);
}

// With no circuit loaded the mode is -1. With one loaded, the first lap and the last (lap 3 of 3)
// give 0 and the middle lap gives 1.
TEST_F(LapDisplayPanel, SplitMarksOnlyForATimedLapOfALoadedCircuit) {
    struct Case {
        int circuitLoaded, lap, mode;
    };
    core::run1.lapCount = 3;
    for (const Case c : {Case{0, 2, -1}, Case{1, 1, 0}, Case{1, 2, 1}, Case{1, 3, 0}}) {
        circuit::mapState.circuitLoaded = c.circuitLoaded;
        graph::graphState.curLap = c.lap;
        EXPECT_EQ(graph::splitMarkMode(), c.mode) << c.circuitLoaded << " " << c.lap;
    }
}

}  // namespace
}  // namespace graphtest
