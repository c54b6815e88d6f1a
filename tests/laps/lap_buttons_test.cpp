/*
 * These tests check the lap step buttons of both runs on a fixture run with a chosen lap count.
 * Each case writes a label into the lap box, commits a button, then reads back the current lap,
 * the label, the list selection and the main lap time. Run 1 steps from whatever its label says
 * and stays within the run. Run 2 follows its own rules for out, in and out-of-range labels.
 * Further tests cover a step during a drawn two-run compare, the teardown of the delta tool and
 * the auxiliary cursor, and the max/min button and zoom after a redrawn compare.
 */
#include "laps/lap_buttons.h"

#include "laps_fixture.h"
#include "platform/graph.h"

namespace lapstest {
namespace {

using LapButtons = LapsTest;

TEST_F(LapButtons, Run1StepsFromTheLabelWithinTheRun) {
    struct Case {
        int count;
        const char* label;
        int button;
        int position;
        const char* shown;
    };
    // Out is position 1, lap n is position n + 1, and In is the lap count. For example, "3/12"
    // forward gives position 5, shown "4/12". An empty label steps forward as from Out. A number
    // beyond the run goes to In.
    const Case cases[] = {
        {12, "Out/12", PANEL_LAPMIN, 1, "Out/12"},
        {12, "Out/12", PANEL_LAPPLUS, 2, "1/12"},
        {12, "3/12", PANEL_LAPPLUS, 5, "4/12"},
        {12, "3/12", PANEL_LAPMIN, 3, "2/12"},
        {12, "10/12", PANEL_LAPPLUS, 12, "In/12"},
        {12, "In/12", PANEL_LAPPLUS, 12, "In/12"},
        {12, "In/12", PANEL_LAPMIN, 11, "10/12"},
        {12, "Lap 3/12", PANEL_LAPPLUS, 5, "4/12"},  // the same-run compare's reference label
        {12, "99/12", PANEL_LAPPLUS, 12, "In/12"},   // beyond the run: the in lap
        {12, "", PANEL_LAPPLUS, 2, "1/12"},
        {2, "Out/2", PANEL_LAPPLUS, 2, "In/2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.label) + (c.button == PANEL_LAPPLUS ? " forward" : " back"));
        // The run is reopened each case at lap 2, so only the written label decides where the step
        // starts.
        openRun(c.count, 2);
        setText(PANEL_LAP, c.label);
        user.commit(panel(), c.button);
        EXPECT_EQ(curLap(), c.position);
        EXPECT_EQ(text(PANEL_LAP), c.shown);
        // The list's current entry is always position − 1.
        EXPECT_EQ(current(PANEL_LAPLIST), c.position - 1);
        EXPECT_EQ(mainTime(), timeOf(core::run1, c.position));
    }
}

TEST_F(LapButtons, Run2StepsByItsOwnRules) {
    struct Case {
        const char* label;
        int button;
        int position;  // 0: nothing happens
        const char* shown;
    };
    // A position of 0 means curLap2 stays at openRun2's 5 and the label is left as typed. Stepping
    // back from Out does nothing; stepping forward from "99/9" does nothing either.
    const Case cases[] = {
        {"Out/9", PANEL_LAPMIN2, 0, "Out/9"},
        {"Out/9", PANEL_LAPPLUS2, 2, "1/9"},
        {"3/9", PANEL_LAPMIN2, 3, "2/9"},
        {"7/9", PANEL_LAPPLUS2, 9, "In/9"},
        {"In/9", PANEL_LAPMIN2, 8, "7/9"},
        {"In/9", PANEL_LAPPLUS2, 2, "1/9"},  // the in lap reads as the out lap going forward
        {"99/9", PANEL_LAPMIN2, 9, "In/9"},
        {"99/9", PANEL_LAPPLUS2, 0, "99/9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.label) + (c.button == PANEL_LAPPLUS2 ? " forward" : " back"));
        openRun(12, 4);
        openRun2(9, 5);
        setText(PANEL_LAP_2, c.label);
        user.commit(panel(), c.button);
        EXPECT_EQ(curLap2(), c.position == 0 ? 5 : c.position);
        EXPECT_EQ(text(PANEL_LAP_2), c.shown);
        EXPECT_EQ(curLap(), 4) << "run 1's lap stays";
    }
}

TEST_F(LapButtons, Run1StepInATwoRunCompareRelabelsRun1) {
    openRun(12, 4);
    openRun2(9, 5);
    // With a two-run compare drawn, a run-1 step still moves run 1, to position 5 shown "4/12". It
    // also sets browserRequester.
    core::compare.twoRunDrawn = 1;
    user.commit(panel(), PANEL_LAPPLUS);
    EXPECT_EQ(core::compare.browserRequester, 1);
    EXPECT_EQ(curLap(), 5);
    EXPECT_EQ(text(PANEL_LAP), "4/12");
    // The engine draws the comparison again (the lap display ended it while replotting run 1).
    core::compare.browserRequester = 0;
    // The compare is set up as fully drawn at stage 2 before the step back. That step too must
    // relabel run 1 and set browserRequester.
    core::compare.twoRunCompare = core::compare.overlayActive = 1;
    core::compare.compareStage = 2;
    core::compare.twoRunDrawn = 1;
    user.commit(panel(), PANEL_LAPMIN);
    EXPECT_EQ(text(PANEL_LAP), "3/12");
    EXPECT_EQ(core::compare.browserRequester, 1);
}

TEST_F(LapButtons, EveryStepEndsTheDeltaToolAndHidesTheAuxiliaryCursors) {
    openRun(12, 4);
    for (int button : {PANEL_LAPPLUS, PANEL_LAPMIN}) {
        laps::delta.deltaActive = 1;
        laps::delta.deltaBandPlot =
            platform::plotRectangle(panel(), PANEL_GRAPH, 1, 10, 2, 12, 0xFF3300, 0xFF3300);
        laps::delta.deltaLinePlot = platform::plotLine(panel(), PANEL_GRAPH, 1, 0, 1, 100, 0xFFFFFF);
        const int band = laps::delta.deltaBandPlot, line = laps::delta.deltaLinePlot;
        ASSERT_GT(band, 0);
        platform::setCursorAttr(panel(), PANEL_GRAPH, 2, platform::CursorAttr::Colour, 0xFF0000);
        graph::graphState.mmaState = 2;
        user.commit(panel(), button);
        EXPECT_EQ(laps::delta.deltaActive, 0);
        // A negative return from setPlotColour on the old handle shows the plot is gone.
        EXPECT_LT(platform::setPlotColour(panel(), PANEL_GRAPH, band, 0), 0) << "band deleted";
        EXPECT_LT(platform::setPlotColour(panel(), PANEL_GRAPH, line, 0), 0) << "line deleted";
        int colour = 0;
        platform::getCursorAttr(panel(), PANEL_GRAPH, 2, platform::CursorAttr::Colour, colour);
        EXPECT_EQ(colour, platform::TRANSPARENT);
        EXPECT_EQ(graph::graphState.mmaState, 0);
    }
}

TEST_F(LapButtons, MaxMinButtonFollowsTheOverlayUnlessZoomed) {
    openRun(12, 4);
    openRun2(9, 5);
    graph::graphState.mmaState = 1;
    user.commit(panel(), PANEL_LAPPLUS2);
    // Stepping run 2 redraws the compare, which offers the max/min button again and resets
    // mmaState from 1 to 0.
    EXPECT_TRUE(visible(PANEL_MMA)) << "offered again once both laps are drawn";
    // The redrawn compare reads both laps at the cursor: the markers end, no "MAX" heads those values.
    EXPECT_EQ(graph::graphState.mmaState, 0);
    for (const std::string& line : valueTableLines(panel())) EXPECT_NE(line, "MAX");
    graph::graphState.zoomed = 1;
    // A step while zoomed clears the zoom.
    user.commit(panel(), PANEL_LAPMIN2);
    EXPECT_EQ(graph::graphState.zoomed, 0) << "the redrawn compare is shown whole";
}

}  // namespace
}  // namespace lapstest
