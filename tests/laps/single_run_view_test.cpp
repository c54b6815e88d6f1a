/*
 * Tests restoreSingleRunView and the actions that lead to it. Each test sets by hand the state a
 * same-run compare, a two-run compare or an analysis view leaves, then runs the restore or presses
 * the button that calls it. It then checks the panel's labels, colours, lap list, buttons and
 * compare flags. Further cases check how the lap list's size follows its entry count, how the
 * floating circuit map returns, and that the Split Lap Exit and the Plot button restore only
 * outside a two-run compare.
 */
#include "laps/single_run_view.h"

#include <map>

#include "analysis/analysis_state.h"
#include "circuit/map_loading.h"
#include "core/app_state.h"
#include "laps_fixture.h"
#include "platform/graph.h"
#include "support/screenshot.h"
#include "ui/panels/circuit_map.h"
#include "ui/panels/graph_panel.h"
#include "ui/panels/split_lap.h"

namespace lapstest {
namespace {

using SingleRunView = LapsTest;

// Grey is the lap buttons' colour outside a compare; navy is the lap label's.
constexpr int kGrey = 0xC0C0C0;
constexpr int kNavy = 0x000066;

// Every compare flag, the delta tool and the analysis mode must be back at 0, as after a full
// restore.
void expectNoCompare() {
    const auto& c = core::compare;
    EXPECT_EQ(c.compareStage, 0);
    EXPECT_EQ(c.overlayActive, 0);
    EXPECT_EQ(c.twoRunCompare, 0);
    EXPECT_EQ(c.twoRunDrawn, 0);
    EXPECT_EQ(c.browserRequester, 0);
    EXPECT_EQ(laps::delta.deltaActive, 0);
    EXPECT_EQ(analysis::viewState.analysisMode, 0);
}

// Sets by hand what a same-run compare at stage 2 leaves: a red "Lap " label, red buttons, the
// compared time fields shown, a relabelled list entry, a plotted delta band and a list marking
// under way.
TEST_F(SingleRunView, AfterASameRunCompare) {
    openRun(12, 4);
    auto& c = core::compare;
    c.overlayActive = 1;
    c.compareStage = 2;
    laps::delta.deltaActive = 1;
    const int band = platform::plotRectangle(panel(), PANEL_GRAPH, 1, 10, 2, 12, 0xFF3300, 0xFF3300);
    laps::delta.deltaBandPlot = band;
    setText(PANEL_LAP, "Lap 3/12");
    platform::setCtrlAttr(panel(), PANEL_LAP, CtrlAttr::TextColour, 0xFF0000);
    for (int control : {PANEL_TEXTMSG_6, PANEL_LAPPLUS, PANEL_LAPMIN})
        platform::setCtrlAttr(panel(), control, CtrlAttr::ButtonColour, 0xFF0000);
    for (int control : {PANEL_LAPTIME1C, PANEL_LAPTIME2C, PANEL_LAPTIME3C})
        platform::setCtrlAttr(panel(), control, CtrlAttr::Visible, 1);
    // Entry 2 is relabelled so the check below can see that the list was rebuilt from the lap
    // table.
    platform::replaceListItemLabel(panel(), PANEL_LAPLIST, 2, " -02-  0:02:000-1");
    laps::nav.lapMarkState = 1;

    laps::restoreSingleRunView();

    expectNoCompare();
    // setPlotColour returning below 0 for the band's handle shows the band was deleted from the
    // graph.
    EXPECT_LT(platform::setPlotColour(panel(), PANEL_GRAPH, band, 0), 0);
    EXPECT_EQ(text(PANEL_LAP), "3/12");
    EXPECT_EQ(attr(PANEL_LAP, CtrlAttr::TextColour), kNavy);
    for (int control : {PANEL_TEXTMSG_6, PANEL_LAPPLUS, PANEL_LAPMIN})
        EXPECT_EQ(attr(control, CtrlAttr::ButtonColour), kGrey);
    for (int control :
         {PANEL_LAPTIME1C, PANEL_LAPTIME2C, PANEL_LAPTIME3C, PANEL_LAP_2, PANEL_CMP1, PANEL_CMP2})
        EXPECT_FALSE(visible(control));
    EXPECT_EQ(mainTime(), timeOf(core::run1, 4));
    // The list must equal the items the lap table builds for run 1 with empty options.
    EXPECT_EQ(entries(PANEL_LAPLIST), [] {
        std::vector<std::string> texts;
        for (const auto& item : core::lapListItems(core::run1, {}).items) texts.push_back(item.text);
        return texts;
    }());
    EXPECT_EQ(laps::nav.lapMarkState, 1) << "the marking is the list button's to end";
    EXPECT_EQ(current(PANEL_LAPLIST), 3);
    EXPECT_FALSE(visible(PANEL_COMP));
    EXPECT_TRUE(visible(PANEL_PRINTGRAPH));
    EXPECT_TRUE(visible(PANEL_DELTA));
    testsupport::saveScreenshot(panel(), "laps_restored");
}

// Run 2 of 9 entries with the browser state a two-run compare leaves; the list button adds "DATA
// FILE", giving 17 entries, which the restore takes back to run 1's 15.
TEST_F(SingleRunView, AfterATwoRunCompare) {
    openRun(12, 4);
    openRun2(9, 3);
    auto& c = core::compare;
    c.twoRunDrawn = 1;
    c.browserRequester = 1;
    c.run1BrowserIndex = 6;
    core::browser.run1Row = 3;
    core::browser.run1Column = 2;
    core::browser.run2Row = 4;
    for (int control : {PANEL_LAPMIN2, PANEL_LAPPLUS2, PANEL_TEXTMSG_7, PANEL_LAP_2, PANEL_FILENAME_2})
        platform::setCtrlAttr(panel(), control, CtrlAttr::Visible, 1);
    user.click(panel(), PANEL_TEXTMSG_6);  // the list gains "DATA FILE"
    ASSERT_EQ(entries(PANEL_LAPLIST).size(), 17u);

    laps::restoreSingleRunView();

    expectNoCompare();
    EXPECT_EQ(entries(PANEL_LAPLIST).size(), 15u);
    for (int control : {PANEL_LAPMIN2, PANEL_LAPPLUS2, PANEL_TEXTMSG_7, PANEL_LAP_2, PANEL_FILENAME_2})
        EXPECT_FALSE(visible(control));
    // The restore hands run 1's browser index, row and column back to the selection and the
    // browser, and clears run 2's row.
    EXPECT_EQ(core::selection.browserIndex, 6);
    EXPECT_EQ(core::browser.selectedRow, 3);
    EXPECT_EQ(core::browser.selectedColumn, 2);
    EXPECT_EQ(core::browser.run2Row, 0);
    EXPECT_EQ(text(PANEL_LAP), "3/12");
}

// Entries equal the count for 1 and 2 laps and are the count plus 3 from 12 up (12 gives 15). Up
// to 32 entries show every line with no scroll bar; from 33 on the list keeps 33 lines and
// scrolls.
TEST_F(SingleRunView, ListSizeFollowsTheEntries) {
    struct Case {
        int count;
        int entries;
        int lines;
        int scrollBar;
    };
    std::map<int, int> heights;  // on screen, by visible lines
    for (const Case& c : {Case{1, 1, 1, 0}, Case{2, 2, 2, 0}, Case{12, 15, 15, 0}, Case{29, 32, 32, 0},
                          Case{30, 33, 33, 1}, Case{45, 48, 33, 1}, Case{199, 202, 33, 1}}) {
        SCOPED_TRACE(c.count);
        openRun(c.count, 1);
        laps::restoreSingleRunView();
        EXPECT_EQ(entries(PANEL_LAPLIST).size(), static_cast<std::size_t>(c.entries));
        EXPECT_EQ(attr(PANEL_LAPLIST, CtrlAttr::VisibleLines), c.lines);
        EXPECT_EQ(attr(PANEL_LAPLIST, CtrlAttr::VertScrollBar), c.scrollBar);
        heights[c.lines] = attr(PANEL_LAPLIST, CtrlAttr::Height);
    }
    // Heights grow with the lines shown, and the tallest list is no taller than the graph.
    EXPECT_LT(heights[2], heights[15]);
    EXPECT_LT(heights[15], heights[33]);
    EXPECT_LE(heights[33], attr(PANEL_GRAPH, CtrlAttr::Height)) << "the longest list stays on the graph";
}

// With a two-run compare on screen, the restore only clears the analysis mode and shows the hidden
// graph panel again; both compare flags stay set.
TEST_F(SingleRunView, AnAnalysisViewOpenedDuringACompareClosesAlone) {
    openRun(12, 4);
    openRun2(9, 3);
    analysis::viewState.analysisMode = 1;
    platform::hidePanel(panel());
    laps::restoreSingleRunView();
    EXPECT_EQ(analysis::viewState.analysisMode, 0);
    EXPECT_EQ(core::compare.twoRunCompare, 1) << "the comparison stays on screen";
    EXPECT_EQ(core::compare.compareStage, 2);
    int shown = 0;
    platform::getPanelAttr(panel(), platform::PanelAttr::Visible, shown);
    EXPECT_EQ(shown, 1) << "the graph panel stays displayed";
}

// The screen height and the outdoor scheme are set before the run opens, and map cursor 2 is
// coloured as a stage 2 compare leaves it.
TEST_F(SingleRunView, FloatingMapComesBackFirstLowAtTheLeft) {
    core::app.screenHeight = 768;
    core::settings.outdoorColours = 1;
    openRun(12, 4);
    circuit::mapState.cmapPanel = platform::loadPanel(panel(), ui::CMAP);
    circuit::mapState.circuitLoaded = 1;
    core::selection.circuitMapName = "Monza.map";
    core::compare.overlayActive = 1;
    core::compare.compareStage = 2;
    platform::setCursorAttr(circuit::mapState.cmapPanel, CMAP_GCIRC, 2, platform::CursorAttr::Colour,
                            0x00FF00);

    laps::restoreSingleRunView();

    // The restored map sits at left 5 under the fixed map top, 302 by 223, titled by its file name
    // without ".map"; cursor 2 is transparent and cursor 1 is in the outdoor colour.
    const int map = circuit::mapState.cmapPanel;
    struct Expected {
        platform::PanelAttr attr;
        int value;
    };
    for (const Expected& e : {Expected{platform::PanelAttr::Left, 5},
                              {platform::PanelAttr::Top, ui::kCircuitMapTop},
                              {platform::PanelAttr::Width, 302},
                              {platform::PanelAttr::Height, 223},
                              {platform::PanelAttr::Visible, 1}}) {
        int value = -1;
        platform::getPanelAttr(map, e.attr, value);
        EXPECT_EQ(value, e.value);
    }
    std::string title;
    platform::getPanelAttr(map, platform::PanelAttr::Title, title);
    EXPECT_EQ(title, "Monza");
    int colour = 0;
    platform::getCursorAttr(map, CMAP_GCIRC, 2, platform::CursorAttr::Colour, colour);
    EXPECT_EQ(colour, platform::TRANSPARENT);
    platform::getCursorAttr(map, CMAP_GCIRC, 1, platform::CursorAttr::Colour, colour);
    EXPECT_EQ(colour, 0x008000);

    // With no circuit loaded, the same restore hides the map panel.
    circuit::mapState.circuitLoaded = 0;
    laps::restoreSingleRunView();
    int shown = 1;
    platform::getPanelAttr(map, platform::PanelAttr::Visible, shown);
    EXPECT_EQ(shown, 0) << "no circuit, no map";
}

// Exit discards the Split Lap panel and clears its handle; inside a two-run compare the stage
// stays at 2, otherwise it goes to 0.
TEST_F(SingleRunView, SplitLapExitRestoresOnlyOutsideATwoRunCompare) {
    for (int twoRun : {1, 0}) {
        SCOPED_TRACE(twoRun);
        core::compare = {};
        openRun(12, 4);
        if (twoRun == 1) openRun2(9, 3);
        const int split = platform::loadPanel(panel(), ui::PANEL_9);
        ASSERT_GT(split, 0);
        laps::nav.splitLapPanel = split;
        platform::installPopup(split);
        if (twoRun == 0) testsupport::saveScreenshot(split, "laps_split_lap_panel");
        user.commit(split, PANEL_9_Exit);
        EXPECT_FALSE(platform::panelExists(split));
        EXPECT_EQ(laps::nav.splitLapPanel, 0);
        EXPECT_EQ(core::compare.twoRunCompare, twoRun);
        EXPECT_EQ(core::compare.compareStage, twoRun == 1 ? 2 : 0);
    }
}

// With the delta tool on and a same-run compare set by hand, Plot clears the compare, deletes the
// delta line, drops the label's "Lap " prefix and shows entry 4's time.
TEST_F(SingleRunView, ThePlotButtonLeavesACompareAndEndsTheDeltaTool) {
    openRun(12, 4);
    user.click(panel(), PANEL_DELTA);
    ASSERT_EQ(laps::delta.deltaActive, 1);
    const int line = laps::delta.deltaLinePlot;
    core::compare.overlayActive = 1;
    core::compare.compareStage = 2;
    setText(PANEL_LAP, "Lap 3/12");

    user.click(panel(), PANEL_PLOT);

    expectNoCompare();
    EXPECT_LT(platform::setPlotColour(panel(), PANEL_GRAPH, line, 0), 0) << "the delta line is gone";
    EXPECT_EQ(text(PANEL_LAP), "3/12");
    EXPECT_EQ(mainTime(), timeOf(core::run1, 4));
}

}  // namespace
}  // namespace lapstest
