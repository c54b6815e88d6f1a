// The delta section of the channel value table, the delta table under it and the placement of both
// beside the graph.
#include "graph/delta_section.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/analysis_state.h"
#include "graph/channel_table.h"
#include "graph/palettes.h"
#include "lap_fixture.h"
#include "laps/lap_state.h"
#include "platform/table.h"
#include "support/screenshot.h"

namespace graphtest {
namespace {

using graph::graphState;
using platform::CellAttr;
using platform::CtrlAttr;
using platform::TableAttr;

// Each test starts from a reset delta state, a loaded graph panel, freshly allocated compare
// values with every run-2 channel slot at -1, and the delta tool on, so that updateChannelTable
// appends the delta section below the channel rows.
class DeltaSection : public LapTest {
  protected:
    // The case loops below call SetUp again, so each case starts from this state with no channels
    // left from the case before.
    void SetUp() override {
        LapTest::SetUp();
        laps::delta = {};
        openGraphPanel();
        graph::compareValues = {};
        graph::compareValues.allocate();
        graph::compareValues.run2ChannelSlot.fill(-1);
        laps::delta.deltaActive = 1;
    }
    void TearDown() override {
        laps::delta = {};
        LapTest::TearDown();
    }
    // Trace k shown, with `diff` as its change since the delta reference (and diff + 1 on the compared lap).
    void channel(int k, std::string_view name, double diff, int colour = 2) {
        showTrace(k, name, colour);
        laps::delta.deltaDiff[k] = diff;
        laps::delta.deltaDiffCmp[k] = diff + 1;
    }
    // The handle is read back from graph state because SetUp discards the value openGraphPanel
    // returns.
    int panel() const { return graphState.graphPanel; }
    // Reads column 1 of each row; table rows count from 1, so out[i] is row i + 1 and lines[7]
    // matches cellAttr(8, ...).
    std::vector<std::string> cells(int table = ui::PANEL_TLABELS) {
        int n = 0;
        platform::getNumTableRows(panel(), table, n);
        std::vector<std::string> out;
        for (int r = 1; r <= n; ++r) {
            std::string t;
            platform::getTableCellVal(panel(), table, {1, r}, t);
            out.push_back(t);
        }
        return out;
    }
    int cellAttr(int row, CellAttr attr, int table = ui::PANEL_TLABELS) {
        int v = 0;
        platform::getTableCellAttr(panel(), table, {1, row}, attr, v);
        return v;
    }
    int ctrl(int control, CtrlAttr attr) {
        int v = 0;
        platform::getCtrlAttr(panel(), control, attr, v);
        return v;
    }
    // Reads 1 while the channel table can scroll and 0 while it cannot.
    int scrollBars() {
        int v = 0;
        platform::getTableAttr(panel(), ui::PANEL_TLABELS, TableAttr::ScrollBars, v);
        return v;
    }
};

// Each case shows one channel. With no MAX row, the six rows are its two channel rows, the blank
// separator, the heading, its delta row and the compared lap's row.
TEST_F(DeltaSection, EachRowShowsItsDifferenceInItsUnit) {
    struct Case {
        int k;
        const char* name;
        double diff;
        int uiFlags;
        int distanceBase;
        double divisor;
        const char* line;
    };
    // uiFlags 2 gives the imperial units: 1609.344 m reads 1.0000 mi and 100 reads 62 mph. A
    // change of 10 degC reads 18.00 degF, which is 10 x 1.8. The distance base switches row 1
    // between distance and time, and the divisor picks between bar and psi.
    const Case cases[] = {
        {0, "Dist ", 123.4, 0, 0, core::kPsiDivisor, "Dist =     123    m"},
        {0, "Dist ", 1609.344, 2, 0, core::kPsiDivisor, "Dist =    1.0000   mi"},
        {0, "Time ", 2.5, 2, 1, core::kPsiDivisor, "Time =    2.50    s"},
        {1, "Rpm  ", -850.0, 0, 0, core::kPsiDivisor, "Rpm  =    -850  rpm"},
        {2, "Speed", 100.0, 2, 0, core::kPsiDivisor, "Speed=      62  mph"},
        {3, "Ped1 ", 12.5, 0, 0, core::kPsiDivisor, "Ped1 =     12.50 %"},  // row 4 takes the name rule here
        {4, "Steer", -3.25, 0, 0, core::kPsiDivisor, "Steer=     -3.25 deg"},
        {5, "Ttfl ", 10.0, 2, 0, core::kPsiDivisor, "Ttfl =     18.00 degF"},  // a change: no offset
        {8, "Tpfr ", 0.2, 0, 0, core::kBarDivisor, "Tpfr =      0.20  "},      // row 9 knows only "Tpfl "
        {9, "Tpfr ", 0.2, 0, 0, core::kBarDivisor, "Tpfr =      0.20  bar"},
        {10, "Tprl ", 3.0, 0, 0, core::kPsiDivisor, "Tprl =      3.00  psi"},
        {12, "YRATE", 12.0, 0, 0, core::kPsiDivisor, "YRATE=     12.00  dg/s"},
        {12, "Gyro ", 1.0, 0, 0, core::kPsiDivisor, "Gyro =      1.00  "},
        {13, "lean ", 4.0, 0, 0, core::kPsiDivisor, "lean =      4.00   deg"},
        {13, "Ay   ", 0.5, 0, 0, core::kPsiDivisor, "Ay   =      0.50    g"},
        {14, "Tair ", 10.0, 2, 0, core::kPsiDivisor, "Tair =        18 degF"},
        {15, "Twat ", 7.0, 0, 0, core::kPsiDivisor, "Twat =         7 degC"},
        {16, "Split", 2.0, 0, 0, core::kPsiDivisor, "Split=         2    n"},
    };
    for (const Case& c : cases) {
        // The row number counts from 1, as the cases' comments do.
        SCOPED_TRACE(std::string(c.name) + " row " + std::to_string(c.k + 1));
        // LapTest::SetUp resets the channel rows; without it, earlier cases' channels would stay
        // enabled and the row count would no longer be 6.
        SetUp();
        core::settings.uiFlags = c.uiFlags;
        graphState.xAxisDistance = c.distanceBase;
        core::run1.tyrePressureDivisor = c.divisor;
        channel(c.k, c.name, c.diff);
        // Stage 0 with no overlay, so only the shown lap's difference is written.
        graph::updateChannelTable(0, 0, 0);
        const auto lines = cells();
        ASSERT_EQ(lines.size(), 6u);
        EXPECT_EQ(lines[2], "");
        EXPECT_EQ(lines[3], "DELTA VALUES");
        EXPECT_EQ(lines[4], c.line);
        EXPECT_EQ(lines[5], "") << "no compared lap overlaid";
    }
}

TEST_F(DeltaSection, FollowsTheChannelRowsWithTheirColoursAndNoStrikeOut) {
    channel(1, "Rpm  ", 100.0, 2);
    channel(2, "Speed", 5.0, 3);
    graphState.hiddenFlag[1] = 2;
    // A set mmaState puts the MAX row first and moves every other row down by one.
    graphState.mmaState = 1;
    graph::updateChannelTable(0, 0, 0);
    auto lines = cells();
    // MAX, two rows per channel, the separator and the heading at 1 + 2 + 2 x 2, then the section.
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[6], "DELTA VALUES");
    EXPECT_EQ(lines[7], "Rpm  =     100  rpm");
    EXPECT_EQ(lines[9], "Speed=       5  kph");
    // Row 2 is the first channel row of Rpm and row 8 is its delta row. The strike-out of a hidden
    // channel stays on its channel rows.
    EXPECT_EQ(cellAttr(2, CellAttr::StrikeOut), 1) << "the channel row of the hidden channel";
    EXPECT_EQ(cellAttr(8, CellAttr::StrikeOut), 0);
    // Row 7 is the heading in white. Rows 8 and 10 take palette colours 2 and 3, the colours
    // passed to channel().
    EXPECT_EQ(cellAttr(7, CellAttr::TextColour), 0xFFFFFF);
    EXPECT_EQ(cellAttr(8, CellAttr::TextColour), graph::tableColour(2));
    EXPECT_EQ(cellAttr(10, CellAttr::TextColour), graph::tableColour(3));

    // Two laps overlaid: the shown lap red, the compared lap in its colour, with its own difference.
    core::compare.overlayActive = 1;
    // cells()[8] is row 9, the compared lap's row for Rpm, which shows deltaDiffCmp: 100 + 1.
    graph::updateChannelTable(2, 0, 0);
    lines = cells();
    EXPECT_EQ(lines[8], "Rpm  =     101  rpm");
    EXPECT_EQ(cellAttr(8, CellAttr::TextColour), 0xFF0000);
    EXPECT_EQ(cellAttr(9, CellAttr::TextColour), 0x00FF00);

    // Stage 2 without an overlay: the second rows stay empty, in the compare colour.
    core::compare.overlayActive = 0;
    core::settings.toneFlag = 1;
    // With the overlay off, row 9 keeps no text, but its colour is still set.
    graph::updateChannelTable(2, 0, 0);
    EXPECT_EQ(cells()[8], "");
    EXPECT_EQ(cellAttr(9, CellAttr::TextColour), 0x0066FF);

    laps::delta.deltaActive = 0;
    graph::updateChannelTable(0, 0, 0);
    // Five rows: the MAX row and two rows for each of the two channels.
    EXPECT_EQ(cells().size(), 5u) << "no section while the tool is off";
}

// The case order goes 6, 9, 8, 5, 9, so the attribute has to be set again on each refill, both on
// and off. Setting it only once would fail the later cases.
TEST_F(DeltaSection, ScrollBarFollowsTheChannelCountAtEveryRefill) {
    const char* names[] = {"Dist ", "Rpm  ", "Speed", "Thr  ", "Ped1 ", "Ped2 ", "Valvp", "Trq  ", "Gyro "};
    for (int k = 0; k < 9; ++k) channel(k, names[k], 1.0);
    core::compare.overlayActive = 1;
    core::compare.compareStage = 2;
    graph::updateChannelTable(2, 0, 0);
    EXPECT_EQ(scrollBars(), 1);
    // The screenshot is taken while the two-lap compare is shown; clearing compare afterwards lets
    // the loop refill with no overlay.
    testsupport::saveScreenshot(panel(), "graph_panel_delta_section_compare");
    core::compare = {};
    // Shown channels after each refill, and whether the table scrolls: beyond eight channels, and also
    // whenever the rows are more than the graph's height shows (eight channels and the section are).
    struct Case {
        int shown;
        int scroll;
    };
    for (const Case& c : {Case{6, 0}, Case{9, 1}, Case{8, 1}, Case{5, 0}, Case{9, 1}}) {
        SCOPED_TRACE(std::to_string(c.shown) + " channels");
        // Only the first c.shown of the nine channels stay enabled.
        for (int k = 0; k < 9; ++k) channels::channelState.rowEnable[k] = k < c.shown ? 1 : 0;
        graph::updateChannelTable(0, 0, 0);
        EXPECT_EQ(scrollBars(), c.scroll);
    }
    laps::delta.deltaActive = 0;
    graph::updateChannelTable(0, 0, 0);
    // Nine channels with the section off make 18 rows, and these fit.
    EXPECT_EQ(scrollBars(), 0);
    // Without the section too, channel rows beyond the table's height can be scrolled to.
    for (int k = 9; k < graph::kTraces; ++k) channel(k, "Aux  ", 1.0);
    graph::updateChannelTable(0, 0, 0);
    EXPECT_EQ(scrollBars(), 1) << "17 channels, 34 rows";
}

// The delta table gains rows by state: the cursor position, then with the tool on the D row from
// deltaX, then at stage 2 the lap difference row. A distance x axis gives a time difference
// (DiffT) and a time axis gives a distance difference (DiffS), with the colour rule reversed:
// DiffT -0.35 is red, DiffS 0.35 is red, and zero is white.
TEST_F(DeltaSection, DeltaTableRowsByStateWithTheLeadingLapsColour) {
    struct Case {
        int deltaOn, stage, distanceBase, uiFlags;
        double raw;  // the difference trace at the compared lap's cursor sample
        std::vector<std::string> rows;
        int background;  // of the lap difference row (-1: none)
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0.0, {" Time=    12.34    s"}, -1},
        {0, 0, 1, 0, 0.0, {" Space=      123    m"}, -1},
        {0, 0, 1, 2, 0.0, {" Space=   0.0764   mi"}, -1},
        {1, 0, 0, 0, 0.0, {" Time=    12.34    s", "DTime=    -1.50    s"}, -1},
        {1, 0, 1, 0, 0.0, {" Space=      123    m", "DSpace=       -2    m"}, -1},
        {0, 2, 1, 0, -0.35, {" Space=      123    m", "DiffT =    -0.35    s"}, 0xFF0000},
        {0, 2, 1, 0, 0.35, {" Space=      123    m", "DiffT =     0.35    s"}, 0x00FF00},
        {0, 2, 1, 0, 0.0, {" Space=      123    m", "DiffT =     0.00    s"}, 0xFFFFFF},
        {0, 2, 0, 0, 0.35, {" Time=    12.34    s", "DiffS=     0.3    m"}, 0xFF0000},
        {0, 2, 0, 0, -4.0, {" Time=    12.34    s", "DiffS=    -4.0    m"}, 0x00FF00},
        {0, 2, 0, 2, 1609.344, {" Time=    12.34    s", "DiffS=   1.0000   mi"}, 0xFF0000},
        // Delta tool on: the change since the reference, which was taken at a difference of 0.5.
        {1, 2, 0, 0, 0.5, {" Time=    12.34    s", "DTime=    -1.50    s", "DeltaS=     0.0    m"}, 0xFFFFFF},
        {1,
         2,
         1,
         0,
         0.75,
         {" Space=      123    m", "DSpace=       -2    m", "DeltaT=     0.25    s"},
         0x00FF00},
    };
    for (const Case& c : cases) {
        // Every case ends in a different row, so the last row names the case.
        SCOPED_TRACE(c.rows.back());
        SetUp();
        laps::delta.deltaActive = c.deltaOn;
        // Only the delta-on stage-2 cases subtract this reference: a raw value of 0.75 gives
        // DeltaT 0.25 (green), and a raw value of 0.5 gives DeltaS 0.0 (white).
        laps::delta.deltaRefRaw = 0.5;
        core::compare.compareStage = c.stage;
        core::compare.overlayActive = c.stage == 2 ? 1 : 0;
        core::settings.uiFlags = c.uiFlags;
        graphState.xAxisDistance = c.distanceBase;
        // These are the cursor position and the delta tool's shift. Under uiFlags 2, 123 m reads
        // 0.0764 mi, which is 123 / 1609.344.
        graphState.cursorX = c.distanceBase ? 123.0 : 12.34;
        graphState.deltaX = c.distanceBase ? -2.0 : -1.5;
        // The difference row reads deltaRaw at cursorIndex2, so only sample 40 is set.
        graphState.cursorIndex2 = 40;
        graphState.deltaRaw[40] = c.raw;
        graph::updateChannelTable(c.stage, 0, 0);
        EXPECT_EQ(cells(ui::PANEL_TLABELS_2), c.rows);
        // The table's visible rows are set to the number of rows written, so it shrinks to fit its
        // content.
        int visible = 0;
        platform::getTableAttr(panel(), ui::PANEL_TLABELS_2, TableAttr::VisibleRows, visible);
        EXPECT_EQ(visible, static_cast<int>(c.rows.size()));
        const int last = static_cast<int>(c.rows.size());
        // The background of the last row shows which lap leads, with black text over it. Row 1 is
        // always white on black.
        if (c.background >= 0) {
            EXPECT_EQ(cellAttr(last, CellAttr::BgColour, ui::PANEL_TLABELS_2), c.background);
            EXPECT_EQ(cellAttr(last, CellAttr::TextColour, ui::PANEL_TLABELS_2), 0x000000);
        }
        EXPECT_EQ(cellAttr(1, CellAttr::BgColour, ui::PANEL_TLABELS_2), 0x000000);
        EXPECT_EQ(cellAttr(1, CellAttr::TextColour, ui::PANEL_TLABELS_2), 0xFFFFFF);
    }
}

// Views 1 and 2 halve the graph's width, and views 3 to 5 halve its height. The tables start where
// the full graph ended: at width W the graph is set to W/2, so the left edge is gl + 2 x W/2 = gl
// + W. The delta table sits below the channel table at that same full height.
TEST_F(DeltaSection, TablesStandBesideTheGraphForEachView) {
    struct Case {
        int mode;
        int left, height, deltaTop;  // in graph widths and heights from the graph's left and top
    };
    const Case cases[] = {{0, 1, 1, 1}, {1, 2, 1, 1}, {2, 2, 1, 1}, {3, 1, 2, 2},
                          {4, 1, 2, 2}, {5, 1, 2, 2}, {6, 1, 1, 1}};
    // The full size is read once, before any case shrinks the graph, so each case divides the
    // original size rather than the one left by the case before.
    const int fullWidth = ctrl(ui::PANEL_GRAPH, CtrlAttr::Width),
              fullHeight = ctrl(ui::PANEL_GRAPH, CtrlAttr::Height);
    for (const Case& c : cases) {
        SCOPED_TRACE("view " + std::to_string(c.mode));
        // The views make room as they open: half the graph's width, or half its height.
        platform::setCtrlAttr(panel(), ui::PANEL_GRAPH, CtrlAttr::Width, fullWidth / c.left);
        platform::setCtrlAttr(panel(), ui::PANEL_GRAPH, CtrlAttr::Height, fullHeight / c.height);
        analysis::viewState.analysisMode = c.mode;
        // The refill places both tables beside the graph as it now stands.
        graph::updateChannelTable(0, 0, 0);
        const int gl = ctrl(ui::PANEL_GRAPH, CtrlAttr::Left), gt = ctrl(ui::PANEL_GRAPH, CtrlAttr::Top);
        const int gw = ctrl(ui::PANEL_GRAPH, CtrlAttr::Width), gh = ctrl(ui::PANEL_GRAPH, CtrlAttr::Height);
        int panelWidth = 0;
        platform::getPanelAttr(panel(), platform::PanelAttr::Width, panelWidth);
        EXPECT_EQ(ctrl(ui::PANEL_TLABELS, CtrlAttr::Left), gl + c.left * gw);
        EXPECT_EQ(ctrl(ui::PANEL_TLABELS, CtrlAttr::Top), gt);
        EXPECT_EQ(ctrl(ui::PANEL_TLABELS, CtrlAttr::Width), panelWidth - c.left * gw);
        EXPECT_EQ(ctrl(ui::PANEL_TLABELS, CtrlAttr::Height), c.height * gh);
        EXPECT_EQ(ctrl(ui::PANEL_TLABELS_2, CtrlAttr::Left), gl + c.left * gw);
        EXPECT_EQ(ctrl(ui::PANEL_TLABELS_2, CtrlAttr::Top), gt + c.deltaTop * gh);
        EXPECT_EQ(ctrl(ui::PANEL_TLABELS_2, CtrlAttr::Width), panelWidth - c.left * gw);
        // graphGeometry keeps the graph's width, height, left and top, in that order.
        EXPECT_EQ(analysis::viewState.graphGeometry, (std::array<int, 4>{gw, gh, gl, gt}));
    }
}

}  // namespace
}  // namespace graphtest
