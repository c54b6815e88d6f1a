// The Compare button as the user steps it on a run read from its files: the reference kept and drawn red,
// the chosen lap overlaid in the compare colour, the labels, times and map cursors of each stage, the
// ways out of a compare, and what the readouts show of the compared lap.
#include "laps/same_run_compare.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "channels/config_files.h"
#include "core/help.h"
#include "graph/channel_table.h"
#include "graph/cursor_follow.h"
#include "laps/delta_tool.h"
#include "laps/laps_fixture.h"
#include "platform/graph.h"
#include "platform/graph_widget.h"
#include "platform/testing.h"
#include "support/screenshot.h"
#include "ui/panels/circuit_map.h"
#include "ui/panels/help.h"

namespace lapstest {
namespace {

using platform::detail::Plot;
using platform::detail::PlotKind;

// Red is the reference lap's colour for its label, time field, traces and map cursor 1; navy is
// the lap label's colour once a compare has ended.
constexpr int kRed = 0xFF0000, kNavy = 0x000066;

// Opens run 1 through the lap fixture, then reads the graph widget's plots by colour, or by the
// handles the same-run compare keeps.
class SameRunCompare : public LapsTest {
  protected:
    // The data file path is set after opening because the compared run's file name field takes it
    // from here: at stage 2 it reads "run1".
    void openRun(int count, int position) {
        LapsTest::openRun(count, position);
        core::selection.dataFilePath = "c:\\runs\\run1.tdf";
    }
    void clickCompare() { user.click(panel(), PANEL_COMP); }
    // Only XY plots count, so rectangles drawn on the graph never pass for a lap trace of the same
    // colour.
    static std::vector<const Plot*> traces(int colour) {
        auto* w = static_cast<platform::detail::GraphWidget*>(
            platform::testing::controlWidget(panel(), PANEL_GRAPH));
        std::vector<const Plot*> out;
        for (const Plot& p : w->model().plots())
            if (p.kind == PlotKind::XY && p.colour == colour) out.push_back(&p);
        return out;
    }
    // No plot of the compared lap or of the difference is left on the graph.
    static bool comparedLapGone() {
        // Each plot's handle is compared with the compare's difference trace, its zero line and
        // its compared traces; handles of 0 or less are skipped, so an empty slot never matches a
        // plot.
        auto* w = static_cast<platform::detail::GraphWidget*>(
            platform::testing::controlWidget(panel(), PANEL_GRAPH));
        const auto& s = laps::sameRun;
        for (const Plot& p : w->model().plots()) {
            if (p.handle == s.deltaTracePlot || p.handle == s.deltaZeroPlot) return false;
            for (int h : s.compareTracePlot)
                if (h > 0 && p.handle == h) return false;
        }
        return true;
    }
    static int stage() { return core::compare.compareStage; }
    // Cursor 1 of the circuit map follows the reference lap, cursor 2 the compared lap.
    static int mapCursorColour(int cursor) {
        int colour = -1;
        platform::getCursorAttr(circuit::mapState.cmapPanel, CMAP_GCIRC, cursor, platform::CursorAttr::Colour,
                                colour);
        return colour;
    }
};

// Stage 1 on the in lap: the reference is entry 12 of 12, labelled "Lap In/12", with its time in
// the main fields and nothing yet drawn in the compare colour; Compare Files is hidden while the
// compare runs.
TEST_F(SameRunCompare, FirstClickKeepsTheLapOnShowInRed) {
    openRun(12, 12);
    clickCompare();
    EXPECT_EQ(stage(), 1);
    EXPECT_EQ(graph::graphState.refLap, 12);
    EXPECT_EQ(text(PANEL_LAP), "Lap In/12");
    EXPECT_EQ(attr(PANEL_LAP, CtrlAttr::TextColour), kRed);
    EXPECT_TRUE(visible(PANEL_CMP1));
    EXPECT_FALSE(visible(PANEL_COMPFILE));
    EXPECT_EQ(mainTime(), timeOf(core::run1, 12));
    EXPECT_EQ(attr(PANEL_LAPTIME1, CtrlAttr::TextBgColour), kRed);
    EXPECT_FALSE(traces(kRed).empty());
    EXPECT_TRUE(traces(core::compareColour()).empty());
}

// From entry 4 the reference label reads "Lap 3/12", entry 4 being timed lap 3 after the out lap.
// Two steps forward change only the chosen label, to 5/12, which is entry 6.
TEST_F(SameRunCompare, ClicksAlternateBetweenTheReferenceAloneAndAPair) {
    openRun(12, 4);
    clickCompare();
    EXPECT_EQ(text(PANEL_LAP), "Lap 3/12");
    user.click(panel(), PANEL_LAPPLUS);
    user.click(panel(), PANEL_LAPPLUS);
    EXPECT_EQ(text(PANEL_LAP), "5/12");
    EXPECT_EQ(compareTime(), timeOf(core::run1, 6));  // the chosen lap's time, graph left alone
    EXPECT_EQ(stage(), 1);

    // The second click draws the pair. The chosen entry 6 becomes the compared lap, both labels
    // read 5/12, and the delta button appears.
    clickCompare();
    EXPECT_EQ(stage(), 2);
    EXPECT_EQ(text(PANEL_LAP_2), "5/12");
    EXPECT_EQ(attr(PANEL_LAP_2, CtrlAttr::TextColour), core::compareColour());
    EXPECT_EQ(text(PANEL_LAP), "5/12");
    EXPECT_EQ(curLap2(), 6);
    EXPECT_EQ(text(PANEL_FILENAME_2), "run1");
    EXPECT_TRUE(visible(PANEL_DELTA));
    EXPECT_FALSE(traces(kRed).empty());
    EXPECT_FALSE(traces(core::compareColour()).empty());

    // A third click returns to the reference alone: both current laps go back to entry 4, and the
    // compared traces are gone.
    clickCompare();
    EXPECT_EQ(stage(), 1);
    EXPECT_EQ(text(PANEL_LAP), "Lap 3/12");
    EXPECT_EQ(curLap(), 4);
    EXPECT_EQ(curLap2(), 4);
    EXPECT_TRUE(traces(core::compareColour()).empty());  // the graph was cleared
}

// With no step between the two clicks, the compared lap is the reference itself: entry 4 on both
// sides.
TEST_F(SameRunCompare, TwoClicksWithNoLapChosenCompareTheReferenceWithItself) {
    openRun(12, 4);
    clickCompare();
    clickCompare();
    EXPECT_EQ(curLap2(), 4);
    EXPECT_EQ(text(PANEL_LAP_2), "3/12");
    // Every difference is 0: the trace and its zero line lie in the strip's middle.
    const auto& s = laps::sameRun;
    EXPECT_EQ(s.deltaMax, 0.0);
    EXPECT_EQ(s.deltaMin, 0.0);
    EXPECT_EQ(s.deltaPlot[0], -3.6);
}

// At stages 0, 1 and 2 in turn, right clicks on Compare and Compare Files open their help
// pictures, which Exit closes. Neither changes the stage, the label or the kept reference, which
// is 0 before the first click and entry 4 after it.
TEST_F(SameRunCompare, RightClicksShowHelpAndChangeNothing) {
    openRun(12, 4);
    for (int clicks : {0, 1, 2}) {
        if (clicks > 0) clickCompare();
        const std::string label = text(PANEL_LAP);
        const int before = stage();
        for (auto [control, picture] : {std::pair{PANEL_COMP, "COMPLAP"}, std::pair{PANEL_COMPFILE, "COMPFILE"}}) {
            user.rightClick(panel(), control);
            EXPECT_EQ(core::app.helpImagePath, std::string("c:\\MORVEX\\QUORVIST\\Help\\UK\\") + picture + "-UK.jpg");
            user.click(core::app.helpPanel, HELP_EXITHELP);
        }
        EXPECT_EQ(stage(), before);
        EXPECT_EQ(text(PANEL_LAP), label);
        EXPECT_EQ(graph::graphState.refLap, clicks > 0 ? 4 : 0);
    }
}

// At stages 1 and 2, Compare Files does nothing: run 1's browser index is not copied, and the
// directory control stays as the test set it. Once the compare ends, the same click copies index 7
// and hides the control.
TEST_F(SameRunCompare, CompareFilesActsOnlyBeforeACompare) {
    openRun(12, 4);
    core::selection.browserIndex = 7;
    for (int clicks : {1, 2}) {
        clickCompare();
        // The directory control is shown by hand so that a click which hides it would be seen.
        setText(PANEL_CHDIR, "");
        platform::setCtrlAttr(panel(), PANEL_CHDIR, CtrlAttr::Visible, 1);
        platform::testing::fireCtrlEvent(panel(), PANEL_COMPFILE, platform::EVENT_LEFT_CLICK);
        EXPECT_EQ(core::compare.run1BrowserIndex, 0) << clicks;
        EXPECT_TRUE(visible(PANEL_CHDIR)) << clicks;
    }
    laps::endSameRunCompare();
    core::selection.browserIndex = 7;
    // The browser opens for run 2: with no store to read it says so and the run stays on its own.
    popups.expectMessage("No Year Directory Available");
    platform::testing::fireCtrlEvent(panel(), PANEL_COMPFILE, platform::EVENT_LEFT_CLICK);
    EXPECT_EQ(core::compare.run1BrowserIndex, 7);
    EXPECT_FALSE(visible(PANEL_CHDIR));
}

// The compared lap's colour depends on the tone and the scheme: tone 0 gives one colour indoors
// and another outdoors, tone 1 the same colour on both. The trace, the CMP2 indicator and the
// compared time field all take it.
TEST_F(SameRunCompare, ComparedLapColourFollowsToneAndScheme) {
    struct Case {
        int tone, outdoor, colour;
    };
    for (Case c : {Case{0, 0, 0x00FF00}, Case{0, 1, 0x008000}, Case{1, 0, 0x0066FF}, Case{1, 1, 0x0066FF}}) {
        openRun(12, 4);
        core::settings.toneFlag = c.tone;
        core::settings.outdoorColours = c.outdoor;
        clickCompare();
        user.click(panel(), PANEL_LAPPLUS);
        clickCompare();
        EXPECT_FALSE(traces(c.colour).empty()) << c.tone << c.outdoor;
        EXPECT_EQ(attr(PANEL_CMP2, CtrlAttr::OnColour), c.colour);
        EXPECT_EQ(attr(PANEL_LAPTIME1C, CtrlAttr::TextBgColour), c.colour);
        // Ending each round lets the next openRun start outside a compare.
        laps::endSameRunCompare();
    }
}

// Map cursor 2 takes the compare colour only with time as the X base; with distance it is
// transparent, and the live lap button stays hidden.
TEST_F(SameRunCompare, MapCursorAndLiveButtonFollowTheXBase) {
    for (int distance : {0, 1}) {
        openRun(12, 4);
        // A map panel is loaded and marked as loaded, so the compare has cursors to colour.
        circuit::mapState.cmapPanel = platform::loadPanel(panel(), CMAP);
        circuit::mapState.circuitLoaded = 1;
        circuit::mapState.circuitLength = 5000.0;  // far from these laps: no stretching
        graph::graphState.xAxisDistance = distance;
        clickCompare();
        EXPECT_EQ(mapCursorColour(1), kRed);
        EXPECT_FALSE(visible(PANEL_LAPLIVE));
        user.click(panel(), PANEL_LAPPLUS);
        clickCompare();
        EXPECT_EQ(mapCursorColour(2), distance == 0 ? core::compareColour() : platform::TRANSPARENT);
        EXPECT_EQ(visible(PANEL_LAPLIVE), distance == 0);
        laps::endSameRunCompare();
        // Cleared so that the next pass loads a map panel of its own.
        circuit::mapState = {};
    }
}

// At stage 2, the Plot button ends both the compare and the delta tool. The label is rewritten and
// the list cleared first, so the checks see Plot refill the list to its first length and turn the
// label navy.
TEST_F(SameRunCompare, PlotAtStageTwoReturnsToOneLap) {
    openRun(12, 4);
    const std::size_t listed = entries(PANEL_LAPLIST).size();
    clickCompare();
    user.click(panel(), PANEL_LAPPLUS);
    clickCompare();
    user.click(panel(), PANEL_DELTA);
    ASSERT_EQ(laps::delta.deltaActive, 1);
    setText(PANEL_LAP, "5/12");
    platform::clearListCtrl(panel(), PANEL_LAPLIST);
    user.click(panel(), PANEL_PLOT);
    EXPECT_EQ(stage(), 0);
    EXPECT_EQ(core::compare.overlayActive, 0);
    EXPECT_EQ(laps::delta.deltaActive, 0);
    EXPECT_EQ(entries(PANEL_LAPLIST).size(), listed);
    EXPECT_EQ(attr(PANEL_LAP, CtrlAttr::TextColour), kNavy);
    EXPECT_TRUE(comparedLapGone());
    EXPECT_FALSE(visible(PANEL_LAP_2));
}

// Loading a channel configuration at stage 2 also ends the compare: the config is named after its
// file, "Race1", and the label loses its "Lap " prefix and turns navy.
TEST_F(SameRunCompare, ChannelConfigLoadedAtStageTwoEndsTheCompare) {
    openRun(12, 4);
    const std::string cfg = channels::configFolder() + "\\Race1.cfg";
    platform::makeFolders(channels::configFolder());
    ASSERT_TRUE(channels::writeChannelConfigFile(cfg));
    clickCompare();
    clickCompare();
    // The file dialog is answered with the configuration written above.
    popups.expectFile(cfg);
    user.click(panel(), PANEL_LOADCFG);
    EXPECT_EQ(stage(), 0);
    EXPECT_EQ(core::compare.overlayActive, 0);
    EXPECT_EQ(std::string(channels::channelState.chnCfgName.data()), "Race1");
    EXPECT_EQ(text(PANEL_LAP), "3/12");
    EXPECT_EQ(attr(PANEL_LAP, CtrlAttr::TextColour), kNavy);
    EXPECT_TRUE(comparedLapGone());
}

// The compared lap is read at its own cursor sample, 5, not at the reference's 3. The 123 written
// at sample 5 of the compared trace therefore reaches the delta tool's compared value for channel
// 2.
TEST_F(SameRunCompare, ReadoutsShowTheComparedLapAtItsOwnSample) {
    openRun(12, 4);
    clickCompare();
    user.click(panel(), PANEL_LAPPLUS);
    clickCompare();
    // A distinct compared value at the compared lap's cursor sample, read by the table and the tool.
    auto& g = graph::graphState;
    auto& speed = graph::compareValues.refTrace[2];
    g.cursorIndex = 3;
    g.cursorIndex2 = 5;
    speed[5] = 123.0;
    g.lapPlotted = 1;
    graph::refreshCursorReadouts();
    EXPECT_EQ(g.readoutIndex2, 5);
    user.click(panel(), PANEL_DELTA);
    EXPECT_EQ(laps::delta.deltaRefValCmp[2], 123.0);
}

TEST_F(SameRunCompare, ReadoutsReadTheComparedLapAtTheCursorAsSoonAsItIsDrawn) {
    openRun(12, 4);
    // The speed rises sample by sample through the run, so no two laps read alike at one offset.
    core::Run& run = core::run1;
    for (int i = 0; i < run.sampleCount; ++i) run.sample(i, 2) = 20 + i % 200;
    laps::updateLapDisplay(0);
    // lapBound[lap - 1] is where entry `lap` starts, so speedAt(4, 10) is the speed 10 samples
    // into entry 4.
    auto speedAt = [&](int lap, int offset) { return run.sample(run.lapBound[lap - 1] + offset, 2); };
    dragGraphCursor(panel(), 1.0);  // 10 samples into the lap at 10 Hz
    ASSERT_EQ(graph::graphState.cursorIndex, 10);
    clickCompare();
    user.click(panel(), PANEL_LAPPLUS);
    clickCompare();
    ASSERT_EQ(stage(), 2);
    // The reference, entry 4, reads first, then the compared entry 5, both at the cursor's
    // 10-sample offset.
    EXPECT_EQ(speedReadouts(panel()), (std::vector<double>{speedAt(4, 10), speedAt(5, 10)}));
    // The next pair, the reference against lap 6, with the cursor moved while the reference waited.
    clickCompare();
    user.click(panel(), PANEL_LAPPLUS);
    user.click(panel(), PANEL_LAPPLUS);
    dragGraphCursor(panel(), 1.5);  // not followed while the reference waits alone
    clickCompare();
    ASSERT_EQ(curLap2(), 6);
    // Both laps read at offset 15, where the cursor was dragged while the reference waited: the
    // pair takes up the cursor's place once it is drawn.
    EXPECT_EQ(speedReadouts(panel()), (std::vector<double>{speedAt(4, 15), speedAt(6, 15)}));
}

// A drawn pair: both difference handles are set. Each of the first max(nR, nC) - 1 difference
// points lies between -7 and -0.2, and no compared trace goes below 0; the screenshot keeps the
// picture.
TEST_F(SameRunCompare, PictureOfAPair) {
    openRun(12, 4);
    clickCompare();
    user.click(panel(), PANEL_LAPPLUS);
    clickCompare();
    const auto& s = laps::sameRun;
    ASSERT_GT(s.deltaTracePlot, 0);
    ASSERT_GT(s.deltaZeroPlot, 0);
    const int nR = graph::lapLength(4), nC = graph::lapLength(5);
    for (int j = 0; j <= std::max(nR, nC) - 2; ++j) {
        EXPECT_GE(s.deltaPlot[j], -7.0);
        EXPECT_LE(s.deltaPlot[j], -0.2);
    }
    for (const Plot* p : traces(core::compareColour()))
        for (int j = 0; j < p->count(); ++j) EXPECT_GE(p->ys()[j], 0.0);
    testsupport::saveScreenshot(panel(), "same_run_compare");
}

}  // namespace
}  // namespace lapstest
