// The channel value table: lines, units, decimals, colours, strike-outs and compare lines.
#include "graph/channel_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graph/palettes.h"
#include "lap_fixture.h"
#include "platform/table.h"
#include "support/screenshot.h"

namespace graphtest {
namespace {

// Fixture whose helpers read and write the global graph state and the graph panel's PANEL_TLABELS
// table, so a test fills channels, calls graph::updateChannelTable and reads the rows back.
class ChannelTable : public LapTest {
  protected:
    void SetUp() override {
        LapTest::SetUp();
        openGraphPanel();
        // compareValues is reset and then allocated, so compare data left by an earlier case never
        // shows; every run2ChannelSlot starts at -1 and a test sets only the slot it needs.
        graph::compareValues = {};
        graph::compareValues.allocate();
        graph::compareValues.run2ChannelSlot.fill(-1);
    }
    // Trace k shown with value v at every sample of the lap and of both compared laps (v + 1, v + 2).
    void channel(int k, std::string_view name, double v) {
        showTrace(k, name);
        // All kLapCapacity samples get the value, so the result does not depend on which index the
        // table reads; with v = 5000 the compared lines read 5001 and 5002, as the compare tests
        // expect.
        graph::graphState.chanVal[k].assign(graph::kLapCapacity, v);
        graph::compareValues.refTrace[k].assign(graph::kLapCapacity, v + 1);
        graph::compareValues.cmpChanVal[k].assign(graph::kLapCapacity, v + 2);
    }
    // Rows are 1-based and only column 1 is read, so row r is out[r - 1]; a table with no rows
    // gives an empty vector.
    std::vector<std::string> cells() {
        const int panel = graph::graphState.graphPanel;
        int n = 0;
        platform::getNumTableRows(panel, ui::PANEL_TLABELS, n);
        std::vector<std::string> out;
        for (int r = 1; r <= n; ++r) {
            std::string t;
            platform::getTableCellVal(panel, ui::PANEL_TLABELS, {1, r}, t);
            out.push_back(t);
        }
        return out;
    }
    int cellAttr(int row, platform::CellAttr attr) {
        int v = 0;
        platform::getTableCellAttr(graph::graphState.graphPanel, ui::PANEL_TLABELS, {1, row}, attr, v);
        return v;
    }
};

TEST_F(ChannelTable, EachRowTakesItsUnitAndDecimals) {
    struct Case {
        int k;
        const char* name;
        double value;
        int uiFlags;
        double divisor;
        const char* line;
    };
    // Units follow the channel name, not the trace index: trace 12 reads g as AX but dg/s as
    // Yrate, and trace 4 gives deg for Steer but no unit for ped1. uiFlags 2 switches to imperial,
    // so 1609.344 m shows 1.0000 mi, 100 km/h shows 62 mph and 100 shows 212.00 degF. The divisor
    // picks bar or psi for the tyre pressures.
    const Case cases[] = {
        {0, "Dist ", 1234.0, 0, core::kPsiDivisor, "Dist =     1234    m"},
        {0, "Dist ", 1609.344, 2, core::kPsiDivisor, "Dist =   1.0000   mi"},
        {1, "Rpm  ", 8500.0, 0, core::kPsiDivisor, "Rpm  =     8500  rpm"},
        {2, "Speed", 100.0, 2, core::kPsiDivisor, "Speed=       62  mph"},
        {3, "Thr  ", 12.5, 0, core::kPsiDivisor, "Thr  =    12.50  "},
        {4, "Steer", -3.25, 0, core::kPsiDivisor, "Steer=    -3.25 deg"},
        {4, "ped1 ", 3.0, 0, core::kPsiDivisor, "ped1 =     3.00  "},  // the name test regards case
        {5, "Ttfl ", 100.0, 2, core::kPsiDivisor, "Ttfl =   212.00 degF"},
        {8, "Tpfl ", 2.1, 0, core::kBarDivisor, "Tpfl =     2.10  bar"},
        {9, "Tpfr ", 30.0, 0, core::kPsiDivisor, "Tpfr =    30.00  psi"},
        {12, "AX   ", 1.2, 0, core::kPsiDivisor, "AX   =     1.20    g"},
        {12, "Yrate", 12.0, 0, core::kPsiDivisor, "Yrate=    12.00 dg/s"},
        {13, "Lean ", 40.0, 0, core::kPsiDivisor, "Lean =    40.00  deg"},
        {14, "Tair ", 20.0, 2, core::kPsiDivisor, "Tair =       68 degF"},
        {16, "Split", 2.0, 0, core::kPsiDivisor, "Split=        2    n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " flags " + std::to_string(c.uiFlags));
        // SetUp runs again for each case, so the settings, channels and compare data of the
        // previous case are cleared.
        SetUp();
        core::settings.uiFlags = c.uiFlags;
        core::run1.tyrePressureDivisor = c.divisor;
        channel(c.k, c.name, c.value);
        graph::updateChannelTable(0, 0, 0);
        const auto lines = cells();
        // One channel fills two rows: its value line, then a second line that stays empty when
        // nothing is compared.
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], c.line);
        EXPECT_EQ(lines[1], "");
    }
}

TEST_F(ChannelTable, DistanceBaseShowsTheLapTimeInSecondsInBothUnitSystems) {
    for (int flags : {0, 2}) {
        SetUp();
        core::settings.uiFlags = flags;
        // On the distance base, trace 0 reads Time in s with two decimals whatever uiFlags says:
        // 61.234 shows 61.23.
        graph::graphState.xAxisDistance = 1;
        channel(0, "Time ", 61.234);
        graph::updateChannelTable(0, 0, 0);
        EXPECT_EQ(cells()[0], "Time =    61.23    s");
    }
}

TEST_F(ChannelTable, HeaderMaximaAndColoursByStage) {
    channel(0, "Dist ", 10.0);
    channel(1, "Rpm  ", 5000.0);
    channel(2, "Speed", 80.0);
    graph::graphState.chanVal[1][7] = 9000.0;  // the lap maximum of engine speed
    graph::graphState.chanMaxIndex[1] = 7;
    // With mmaState 1 and a third argument of 1, a MAX row heads the table, giving 1 + 3 × 2 = 7
    // rows, and the Rpm line reads the sample at chanMaxIndex.
    graph::graphState.mmaState = 1;
    graph::updateChannelTable(0, 0, 1);
    auto lines = cells();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "MAX");
    EXPECT_EQ(lines[1], "Dist =       10    m");  // row 1 always at the cursor
    EXPECT_EQ(lines[3], "Rpm  =     9000  rpm");
    // Row 4 is cells()[3], Rpm's value line, coloured with table palette entry 2.
    EXPECT_EQ(cellAttr(4, platform::CellAttr::TextColour), graph::tableColour(2));

    graph::graphState.mmaState = 0;
    // At stage 1 the first row turns red and the second line stays empty.
    graph::updateChannelTable(1, 0, 0);
    EXPECT_EQ(cellAttr(1, platform::CellAttr::TextColour), 0xFF0000);
    EXPECT_EQ(cells()[1], "");

    // At stage 2 the second line reads refTrace at readoutIndex2 (5000 + 1); the first row stays
    // red and the second row is green.
    graph::graphState.readoutIndex2 = 3;
    graph::updateChannelTable(2, 0, 0);
    lines = cells();
    EXPECT_EQ(lines[3], "Rpm  =     5001  rpm");  // the same run's compared lap
    EXPECT_EQ(cellAttr(1, platform::CellAttr::TextColour), 0xFF0000);
    EXPECT_EQ(cellAttr(2, platform::CellAttr::TextColour), 0x00FF00);
    testsupport::saveScreenshot(graph::graphState.graphPanel, "channel_table_compare");
}

TEST_F(ChannelTable, TwoRunCompareFollowsTheChannelByNameAndLeavesAMissingOneEmpty) {
    channel(1, "Rpm  ", 5000.0);
    channel(4, "Steer", 5.0);
    channel(5, "Trq  ", 50.0);
    graph::compareValues.cmpChanVal[6].assign(graph::kLapCapacity, 7.5);
    graph::compareValues.run2ChannelSlot[6] = 4;  // run 2's trace 6 carries run 1's row 6 (trace 5)
    // A second argument of 1 gives a two-run compare: Rpm's compare line reads cmpChanVal[1]
    // (5002), while Trq's reads cmpChanVal[6] through the slot, 7.50 rather than 52.00.
    graph::updateChannelTable(2, 1, 0);
    const auto lines = cells();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[1], "Rpm  =     5002  rpm");
    EXPECT_EQ(lines[3], "") << "run 2 has no steering: no value, not run 1's";
    EXPECT_EQ(lines[5], "Trq  =     7.50 Nm");
}

TEST_F(ChannelTable, HiddenChannelIsStruckOutOnBothLinesOnly) {
    channel(1, "Rpm  ", 5000.0);
    channel(2, "Speed", 80.0);
    // With no trace 0, Rpm takes rows 1 and 2 and Speed takes rows 3 and 4; hiding Rpm strikes out
    // only its own two rows.
    graph::graphState.hiddenFlag[1] = 2;
    graph::updateChannelTable(2, 0, 0);
    EXPECT_EQ(cellAttr(1, platform::CellAttr::StrikeOut), 1);
    EXPECT_EQ(cellAttr(2, platform::CellAttr::StrikeOut), 1);
    EXPECT_EQ(cellAttr(3, platform::CellAttr::StrikeOut), 0);
    EXPECT_EQ(cellAttr(4, platform::CellAttr::StrikeOut), 0);
}

TEST_F(ChannelTable, SteeringAndPressureRowsAreFound) {
    channel(4, "Steer", 1.0);
    channel(10, "Tprl ", 2.0);
    graph::updateChannelTable(0, 0, 0);
    EXPECT_EQ(graph::graphState.steerFound, 1);
    EXPECT_EQ(graph::graphState.steerChannel, 1);
    EXPECT_EQ(graph::graphState.pressureFound, 1);
    // Disabling both rows clears both found flags and leaves the table with no rows at all.
    channels::channelState.rowEnable[4] = 0;
    channels::channelState.rowEnable[10] = 0;
    graph::updateChannelTable(0, 0, 0);
    EXPECT_EQ(graph::graphState.steerFound, 0);
    EXPECT_EQ(graph::graphState.pressureFound, 0);
    EXPECT_TRUE(cells().empty());
}

}  // namespace
}  // namespace graphtest
