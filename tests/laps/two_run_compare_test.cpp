// The two-run compare: run 2's channels paired with run 1's by name (slot map, enables, row settings,
// scales), and run 2 picked in the browser, read and drawn over run 1's lap, or refused.
#include "laps/two_run_compare.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/browser_fixture.h"
#include "laps/loaded_run_fixture.h"
#include "core/run_error.h"
#include "channels/config_files.h"
#include "circuit/circuit_map.h"
#include "graph/channel_table.h"
#include "graph/graph_state.h"
#include "graph/lap_display.h"
#include "graph/lap_plot.h"
#include "graph/run_loading.h"
#include "laps/laps_fixture.h"
#include "laps/run_pairing.h"
#include "laps/same_run_compare.h"
#include "laps/split_table.h"
#include "platform/graph_widget.h"
#include "platform/testing.h"
#include "support/screenshot.h"
#include "ui/panels/split_lap.h"

namespace lapstest {
namespace {

const std::array<std::string, 17> kNames = {"Space", "Rpm  ", "Speed", "Valve", "Ped1 ", "Ped2 ",
                                            "Valvp", "Steer", "Ttrr ", "Ttfr ", "Ttfl ", "Ttrl ",
                                            "Ax   ", "Ay   ", "TH20 ", "CHT  ", "SECT "};

// Fixture for the pairing checks. Both runs start with the same seventeen names, so an unedited
// run 2 pairs each of its traces with run 1's trace of the same position.
class RunPairingTest : public LapsTest {
  protected:
    void SetUp() override {
        LapsTest::SetUp();
        openRun(4, 2);
        core::run1.chanName = kNames;
        core::run2.chanName = kNames;
    }
    // Read back after each laps::matchRun2Channels call. Entry k holds run 1's matching position
    // less one, and 0 when nothing matched.
    static const std::array<int, 17>& slotMap() { return graph::compareValues.run2ChannelSlot; }
};

// Expected rule, read from the cases: run 2's name is compared, ignoring letter case but not
// trailing blanks, with run 1's names from position 2 on, and the first hit wins. Example: "Steer"
// at run 1 position 7 gives slot 6.
TEST_F(RunPairingTest, SlotMapGivesTheFirstSameNamedRun1Position) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, std::string>> run1, run2;  // trace index, name
        int trace, slot;
    };
    // Worked cases. "SECT " at position 16 gives 15. A run 2 "Ttfl " finds run 1's at 10 and gives
    // 9. "Rpm  " only exists at position 1, which is not searched, so it gives 0. Two run 1
    // "Valve" rows give the earlier one, position 3 and slot 2. Empty names never pair.
    const std::vector<Case> cases = {
        {"same order", {}, {}, 16, 15},
        {"same order", {}, {}, 2, 1},
        {"rows 4 and 11 swapped", {}, {{3, "Ttfl "}, {10, "Valve"}}, 3, 9},
        {"rows 4 and 11 swapped", {}, {{3, "Ttfl "}, {10, "Valve"}}, 10, 2},
        {"case ignored", {}, {{2, "SPEED"}}, 2, 1},
        {"no trailing blank", {}, {{12, "Ax"}}, 12, 0},
        {"only in rows 1-2", {}, {{5, "Rpm  "}}, 5, 0},
        {"duplicate", {{10, "Valve"}}, {}, 3, 2},
        {"empty", {{13, ""}, {14, ""}}, {{6, ""}}, 6, 0},
    };
    // Both name lists are reset for every case, so no earlier case's edits carry into the next
    // one.
    for (const Case& c : cases) {
        core::run1.chanName = kNames;
        core::run2.chanName = kNames;
        for (const auto& [k, name] : c.run1) core::run1.chanName[k] = name;
        for (const auto& [k, name] : c.run2) core::run2.chanName[k] = name;
        laps::matchRun2Channels();
        // Each case's label goes into the failure text, so a broken row can be told apart from the
        // other row of the same label.
        EXPECT_EQ(slotMap()[c.trace], c.slot) << c.what;
    }
}

// The cleared table makes every nonzero enable come from one of the entries set here. Entries 0
// and 1 feed rows 1 and 2 by position; the rest are reached through the channel type that run 2's
// name resolves to.
TEST_F(RunPairingTest, EnablesFollowTheChannelType) {
    auto& rows = channels::channelState;
    auto& cfg = rows.chnCfgTable;
    cfg.fill(0);
    cfg[0] = 1;
    cfg[1] = 0;
    cfg[12] = 1;
    cfg[13] = 1;
    cfg[200] = 1;
    // A 2 rather than 1, so the check on row 6 shows the entry is copied as it stands, not reduced
    // to a flag.
    cfg[201] = 2;
    cfg[214] = 1;
    cfg[217] = 1;
    // Run 2's row 0 is blanked, yet its enable still comes from entry 0, which shows rows 1 and 2
    // ignore names.
    core::run2.chanName[0] = "";
    core::run2.chanName[3] = "yRATE";
    core::run2.chanName[4] = "lean ";
    core::run2.chanName[5] = "Trq  ";
    core::run2.chanName[6] = "Gyro ";
    core::run2.chanName[7] = "Tpfl ";
    core::run2.chanName[8] = "Tprr ";
    core::run2.chanName[9] = "Space";
    laps::matchRun2Channels();
    const auto& e = laps::pairing.rowEnable2;
    EXPECT_EQ(e[0], 1) << "rows 1 and 2 by position";
    EXPECT_EQ(e[1], 0);
    EXPECT_EQ(e[3], 1);
    EXPECT_EQ(e[4], 1);
    EXPECT_EQ(e[5], 1);
    EXPECT_EQ(e[6], 2) << "copied as it stands";
    EXPECT_EQ(e[7], 1);
    EXPECT_EQ(e[8], 1);
    EXPECT_EQ(e[9], 0) << "type 0 is not looked up by name";
    EXPECT_EQ(e[12], 1) << "\"Ax   \" while position 12 holds it";
    // Renaming type 12 means "Ax   " no longer resolves to it, and its enable falls to 0. The
    // lookup goes through chnTypeName, not through fixed positions.
    rows.chnTypeName[12] = "Yrate";
    laps::matchRun2Channels();
    EXPECT_EQ(laps::pairing.rowEnable2[12], 0) << "\"Ax   \" while switched to \"Yrate\"";
}

// Run 2's settings are expected to be copied from, or summed over, run 1's rows of the same name.
// Rows with no match are cleared, even when they held earlier values.
TEST_F(RunPairingTest, SettingsComeFromTheSameNamedRun1Rows) {
    auto& rows = channels::channelState;
    // Run 2 lists its channels in another order: its row of "Steer" takes run 1's "Steer" row.
    std::swap(core::run2.chanName[3], core::run2.chanName[7]);
    // The band pairs are written max first, then min. These lie outside 0..100 on purpose, to show
    // the copy does not clamp them.
    rows.stripBand[7] = {200, -100};  // dragged beyond the scale
    rows.rowScaleMax[7] = 90;
    rows.rowFilterOrder[7] = 2;
    rows.rowFilterFreq[7] = 10;
    // Two run-1 rows of one name add up; 2^31 - 1 twice wraps.
    core::run1.chanName[14] = "Valve";
    rows.stripBand[3] = {100, 50};
    rows.stripBand[14] = {80, 20};
    rows.rowScaleMax[3] = rows.rowScaleMax[14] = INT_MAX;
    // A name run 1 lacks, with stale band values set beforehand, so the check below shows they are
    // zeroed and not left as they were.
    core::run2.chanName[15] = "Zzzz ";
    rows.stripBand2[15] = {77, 7};
    laps::matchRun2Channels();
    const auto& p = laps::pairing;
    EXPECT_EQ(rows.stripBand2[3].maxPct, 200);
    EXPECT_EQ(rows.stripBand2[3].minPct, -100);
    EXPECT_EQ(p.rowScaleMax2[3], 90);
    EXPECT_EQ(p.rowFilterOrder2[3], 2);
    EXPECT_EQ(p.rowFilterFreq2[3], 10);
    // 180 and 70 are the two run 1 "Valve" bands added up: {100, 50} + {80, 20}.
    EXPECT_EQ(rows.stripBand2[7].maxPct, 180);
    EXPECT_EQ(rows.stripBand2[7].minPct, 70);
    EXPECT_EQ(p.rowScaleMax2[7], -2);
    // Unmatched: 0 in all six.
    EXPECT_EQ(rows.stripBand2[15].maxPct, 0);
    EXPECT_EQ(rows.stripBand2[15].minPct, 0);
    EXPECT_EQ(p.rowScaleMin2[15] | p.rowScaleMax2[15] | p.rowFilterOrder2[15] | p.rowFilterFreq2[15], 0);
}

// Unlike the slot map, the scale is read from run 1's trace of the same index. Each trace's max is
// 100 plus its index and its min is the index, so "Steer" at 7 reads 107 and 7.
TEST_F(RunPairingTest, ScaleIsTheRangeOfRun1sNamesake) {
    auto& g = graph::graphState;
    for (int k = 0; k < graph::kTraces; ++k) {
        g.traceScaleMax[k] = 100.0 + k;
        g.traceScaleMin[k] = k;
    }
    auto scale = laps::matchCompareChannelScale("Steer");
    EXPECT_EQ(scale.max, 107.0);
    EXPECT_EQ(scale.min, 7.0);
    scale = laps::matchCompareChannelScale("SPEED");
    EXPECT_EQ(scale.max, 102.0) << "letter case ignored";
    scale = laps::matchCompareChannelScale("Space");
    // "Space" is only at trace 0, and trace 0 is never matched, so the result stays at its zero
    // start.
    EXPECT_EQ(scale.max, 0.0) << "trace 0 takes no part";
    EXPECT_EQ(scale.min, 0.0);
    // Two traces of one name add their ranges: max 10+20 = 30 and min 0+5 = 5.
    core::run1.chanName[4] = core::run1.chanName[9] = "Trq  ";
    g.traceScaleMax[4] = 10.0;
    g.traceScaleMin[4] = 0.0;
    g.traceScaleMax[9] = 20.0;
    g.traceScaleMin[9] = 5.0;
    scale = laps::matchCompareChannelScale("Trq  ");
    EXPECT_EQ(scale.max, 30.0);
    EXPECT_EQ(scale.min, 5.0);
}


// Run 1 on its second lap and run 2 read beside it, the compare drawn once: run 1's lap kept as the red
// reference and run 2's lap over it.
class TwoRunEngine : public LapsTest {
  protected:
    // Run 1 is shown before run 2 is opened, so a lap of run 1 exists for run 2 to be drawn over.
    void SetUp() override {
        LapsTest::SetUp();
        openRun(5, 2);
        graph::showLap(0);
        openRun2(5, 3);
        drawCompare();
    }
    // Brings the compare to a drawn state from whatever state a test left it in. It marks speed as
    // present in run 2, pairs the channels, flags run 2 as read and plots in mode 2. The test
    // stops here if nothing was drawn.
    void drawCompare() {
        laps::twoRun.chanHasName2[2] = 1;  // both runs record "Speed"
        laps::matchRun2Channels();
        laps::twoRun.run2Ready = true;
        core::compare.compareStage = 2;
        laps::compareRunsPlot(2);
        ASSERT_EQ(core::compare.twoRunDrawn, 1);
    }
    // Counts the XY plots of one colour on the graph widget. Run 1 and run 2 are told apart only
    // by colour.
    static int plotsIn(int colour) {
        auto* w = static_cast<platform::detail::GraphWidget*>(platform::testing::controlWidget(panel(), PANEL_GRAPH));
        int n = 0;
        for (const auto& p : w->model().plots()) n += p.kind == platform::detail::PlotKind::XY && p.colour == colour;
        return n;
    }
    static constexpr int kRed = 0xFF0000;
};

// Expected table: once run 2 is read, any mode ends at stage 2 with the compare drawn, even from
// stage 1 or with mode 1. Before run 2 is read, the stage drops to 1 and nothing is drawn.
// twoRunCompare stays 1 in every case.
TEST_F(TwoRunEngine, StageFollowsTheModeAndWhetherRun2IsRead) {
    struct Case {
        const char* what;
        bool run2Read;
        int stage, mode, stageAfter, drawn;
    };
    const Case cases[] = {
        {"run 1's lap changed", true, 2, 2, 2, 1},
        {"run 2's lap changed", true, 2, 3, 2, 1},
        {"run 2's lap changed, reference kept", true, 1, 3, 2, 1},
        {"run 1's lap changed before run 2 is read", false, 2, 2, 1, 0},
        {"run 2's lap changed before run 2 is read", false, 2, 3, 1, 0},
        {"no such mode", true, 2, 1, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a freshly drawn compare, so the stage and drawn flag it checks
        // come only from that case's call.
        drawCompare();
        core::compare.compareStage = c.stage;
        laps::twoRun.run2Ready = c.run2Read;
        laps::compareRunsPlot(c.mode);
        EXPECT_EQ(core::compare.compareStage, c.stageAfter);
        EXPECT_EQ(core::compare.twoRunDrawn, c.drawn);
        EXPECT_EQ(core::compare.twoRunCompare, 1);
    }
}

TEST_F(TwoRunEngine, Run1InRedRun2InTheCompareColour) {
    // Both tone settings are tried, because compareColour() is read after the setting changes and
    // run 2's controls must follow it.
    for (int tone : {0, 1}) {
        SCOPED_TRACE(tone);
        core::settings.toneFlag = tone;
        const int colour = core::compareColour();
        laps::compareRunsPlot(3);
        EXPECT_GT(plotsIn(colour), 0) << "run 2's speed";
        EXPECT_EQ(attr(PANEL_LAPMIN, CtrlAttr::ButtonColour), kRed);
        EXPECT_EQ(attr(PANEL_LAPMIN2, CtrlAttr::ButtonColour), colour);
        EXPECT_EQ(attr(PANEL_LAP, CtrlAttr::TextColour), kRed);
        EXPECT_EQ(attr(PANEL_LAP_2, CtrlAttr::TextColour), colour);
        EXPECT_EQ(attr(PANEL_LAPTIME1C, CtrlAttr::TextBgColour), colour);
    }
}

// Expected from the cases: when run 1 sits on its in lap and run 1's lap changed (mode 2), run 2
// jumps to the same position. When run 2's lap changed (mode 3), or run 1 is on a timed lap, run 2
// keeps lap 3.
TEST_F(TwoRunEngine, Run1sInLapTakesRun2sInLapExceptWhenRun2sLapChanged) {
    struct Case {
        const char* what;
        int run1Position, mode, run2Position;
    };
    const Case cases[] = {
        {"in lap, run 1's lap changed", 5, 2, 5},
        {"in lap, run 2's lap changed", 5, 3, 3},
        {"timed lap", 2, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        graph::graphState.curLap = c.run1Position;
        // The lap label is rewritten together with curLap, so the shown text and the state agree
        // on run 1's position.
        setText(PANEL_LAP, laps::writeLapLabel(c.run1Position, core::run1.lapCount));
        graph::graphState.curLap2 = 3;
        laps::compareRunsPlot(c.mode);
        EXPECT_EQ(curLap2(), c.run2Position);
    }
}

// Run 2's lap 2 is re-read at half and at three times run 1's lap length, on both the time and the
// distance X axis. Nothing past the shorter lap may be drawn, and the difference must stay finite
// over the longer one.
TEST_F(TwoRunEngine, ShorterAndLongerComparedLapOnBothBases) {
    const int nR = graph::graphState.lapSamples;
    ASSERT_GT(nR, 0);
    struct Case {
        const char* what;
        int samples;
    };
    for (int distance : {0, 1}) {
        for (const Case& c : {Case{"shorter", nR / 2}, Case{"longer", 3 * nR}}) {
            SCOPED_TRACE(std::string(c.what) + (distance ? ", distance" : ", time"));
            graph::graphState.xAxisDistance = distance;
            testsupport::RunOptions o = runOf(4);
            // The middle two entries set the compared lap's length. lapBound[2] - lapBound[1]
            // below confirms the read kept it.
            o.entrySamples = {14, c.samples, c.samples, 11};
            readInto(core::run2, o, "run2");
            graph::graphState.curLap2 = 2;
            laps::compareRunsPlot(3);
            const int n = core::run2.lapBound[2] - core::run2.lapBound[1];
            ASSERT_EQ(n, c.samples);
            // 80 km/h at 10 Hz: the lap's X spans its samples (the extremes leave out the last), in seconds
            // or metres.
            const double step = distance ? 80.0 / 3.6 / 10.0 : 0.1;
            EXPECT_NEAR(laps::twoRun.lapX2Max - laps::twoRun.lapX2Min, (n - 2) * step, step / 2);
            EXPECT_EQ(graph::graphState.lapX2[n], 0.0) << "nothing beyond run 2's lap";
            EXPECT_EQ(graph::compareValues.cmpChanVal[2][n], 0.0);
            EXPECT_NEAR(graph::compareValues.cmpChanVal[2][n - 1], 80.0, 1e-6);
            // Checked up to the longer of the two laps, so a mismatch in either direction that
            // leaves a NaN or infinity in deltaRaw fails.
            for (int i = 0; i < std::max(n, nR); ++i) ASSERT_TRUE(std::isfinite(graph::graphState.deltaRaw[i])) << i;
            EXPECT_GT(plotsIn(core::compareColour()), 0);
        }
    }
}

// Loading a config through the panel button must re-pair run 2 with the loaded rows and redraw
// both runs, with run 1's lap buttons back in red.
TEST_F(TwoRunEngine, ChannelConfigLoadedPairsRun2AgainAndRedrawsBoth) {
    auto& rows = channels::channelState;
    // The file's band of the speed type: 10 % .. 90 %.
    const int speed = channels::findChannelType(core::run1.chanName[2], 2, channels::kChannelTypes - 1);
    ASSERT_GE(speed, 0);
    // The file's speed band is 10..90. It is written here, and the live row is then changed to
    // 50..0 so a reload shows up as a change.
    rows.chnCfgTable[channels::cfgIndex(channels::kBlockBandMin, speed)] = 10;
    rows.chnCfgTable[channels::cfgIndex(channels::kBlockBandMax, speed)] = 90;
    const std::string cfg = channels::configFolder() + "\\Race1.cfg";
    platform::makeFolders(channels::configFolder());
    ASSERT_TRUE(channels::writeChannelConfigFile(cfg));
    rows.stripBand[2] = {50, 0};
    laps::matchRun2Channels();
    ASSERT_EQ(rows.stripBand2[2].maxPct, 50);
    laps::compareRunsPlot(3);
    // Run 1's lap button is painted in run 2's colour first, so the red expected after the load
    // shows it was recoloured.
    platform::setCtrlAttr(panel(), PANEL_LAPMIN, CtrlAttr::ButtonColour, core::compareColour());

    // The file dialog is primed to answer with the written file. allUsed then confirms the load
    // really asked for one.
    popups.expectFile(cfg);
    user.click(panel(), PANEL_LOADCFG);
    EXPECT_TRUE(popups.allUsed());
    EXPECT_EQ(std::string(rows.chnCfgName.data()), "Race1");
    EXPECT_EQ(rows.stripBand2[2].maxPct, 90) << "run 2 paired with the loaded rows";
    EXPECT_EQ(rows.stripBand2[2].minPct, 10);
    EXPECT_EQ(core::compare.compareStage, 2);
    EXPECT_EQ(core::compare.twoRunDrawn, 1);
    EXPECT_GT(plotsIn(core::compareColour()), 0);
    EXPECT_EQ(attr(PANEL_LAPMIN, CtrlAttr::ButtonColour), kRed);
    EXPECT_EQ(attr(PANEL_LAPPLUS, CtrlAttr::ButtonColour), kRed);
}

TEST_F(TwoRunEngine, Run2sSplitCounterOnlyStaysOrRises) {
    testsupport::RunOptions o = runOf(4);
    // Lap 2 of run 2 is 24 samples long. The second sector-mark entry puts its marks at offsets 5,
    // 10 and 15, matching the steps in the expected vector.
    o.entrySamples = {14, 24, 24, 11};
    o.stripCodes = true;
    o.sectorMarks = {{0, 0, 0}, {5, 10, 15}};
    readInto(core::run2, o, "run2");
    graph::graphState.curLap2 = 2;
    laps::compareRunsPlot(3);
    const auto& counter = graph::compareValues.cmpChanVal[16];
    // The previous lap's end mark (the lap's first frames) counts from 1; each sector mark lifts the counter
    // by one and it holds there after the mark; the lap's own end mark, on its last sample, restarts it.
    std::vector<double> expected(24, 4.0);
    std::fill(expected.begin(), expected.begin() + 5, 1.0);
    std::fill(expected.begin() + 5, expected.begin() + 10, 2.0);
    std::fill(expected.begin() + 10, expected.begin() + 15, 3.0);
    expected[23] = 1.0;
    EXPECT_EQ(std::vector<double>(counter.begin(), counter.begin() + 24), expected);
}

// Run 2's trace 13 follows run 1's name of it: the lean angle from run 2's lateral acceleration and
// speed when run 1 calls it "Lean " in any case, whatever run 2 calls it.
TEST_F(TwoRunEngine, Run1sLeanNameMakesRun2sTrace13TheLeanAngle) {
    // Both runs alike, with moving channels, and the two accelerations shown.
    testsupport::RunOptions o = runOf(5);
    // Rising and falling words give both accelerations nonzero values. Since both runs share one
    // recording, run 2's trace 13 can be checked against run 1's own.
    for (auto& words : o.channels) words = {1500, 1700, 1900, 2100, 2300, 2100, 1900, 1700};
    readInto(core::run1, o, "run1");
    readInto(core::run2, o, "run2");
    auto& rows = channels::channelState;
    // Rows 12 and 13 are enabled, as is the channel type of each where run 1's name resolves to
    // one. Otherwise those traces might not be computed.
    for (int k : {12, 13}) {
        rows.rowEnable[k] = 1;
        rows.rowColourCode[k] = 2;
        const int type = channels::findChannelType(core::run1.chanName[k], 2, channels::kChannelTypes - 1);
        if (type >= 0) rows.chnCfgTable[channels::cfgIndex(channels::kBlockEnable, type)] = 1;
    }
    drawCompare();
    // Run 1's own trace 13 under a name, from its lap 2 plotted alone (run 2 holds the same laps).
    auto run1Trace13 = [](const char* name) {
        core::run1.chanName[13] = name;
        const core::CompareState compare = core::compare;
        core::compare = {};
        graph::plotLapTraces(0);
        core::compare = compare;
        const auto& v = graph::graphState.chanVal[13];
        return std::vector<double>(v.begin(), v.begin() + graph::graphState.lapSamples);
    };
    const std::vector<double> lean = run1Trace13("Lean "), ay = run1Trace13("Ay   ");
    // If lean and lateral acceleration came out alike, the cases below could not tell which one
    // run 2 produced.
    ASSERT_NE(lean, ay);
    struct Case {
        const char* run1Name;
        const std::vector<double>& expected;
    };
    // Mixed case "lEAN " still selects lean, while "Ay   " leaves the plain acceleration. Run 2's
    // own name stays "Ay   " throughout.
    for (const Case& c : {Case{"Lean ", lean}, Case{"lEAN ", lean}, Case{"Ay   ", ay}}) {
        SCOPED_TRACE(c.run1Name);
        core::run1.chanName[13] = c.run1Name;
        graph::graphState.curLap2 = 2;
        laps::compareRunsPlot(3);
        const auto& v = graph::compareValues.cmpChanVal[13];
        ASSERT_EQ(core::run2.chanName[13], "Ay   ");
        for (std::size_t j = 0; j < c.expected.size(); ++j) ASSERT_NEAR(v[j], c.expected[j], 1e-9) << j;
    }
}

// Run 2's "Steer" sits at trace 15, while run 1's is at 5. It should take slot 4, plus run 1's
// band and run 1's plotted range, yet still be drawn in its own trace 15.
TEST_F(TwoRunEngine, ChannelInAnotherSlotTakesItsNamesakesRangeAndBand) {
    auto& g = graph::graphState;
    auto& rows = channels::channelState;
    ASSERT_EQ(core::run1.chanName[5], "Steer");
    // Recorded by run 2 in trace 15, so named in its header.
    core::run2.chanName[15] = "Steer";
    // The name is also written into run 2's header. Run 2's header is kept consistent with the
    // edited chanName.
    std::memcpy(core::run2.datHeader.data() + 6 * 16, "Steer", 5);
    rows.stripBand[5] = {70, 30};
    rows.chnCfgTable[channels::cfgIndex(channels::kBlockEnable, channels::findChannelType("Steer", 2,
                                                                                       channels::kChannelTypes - 1))] = 1;
    laps::twoRun.chanHasName2[15] = 1;
    drawCompare();
    // Set after drawCompare and before the replot, so the 123 seen in cmpScaleMax shows the range
    // is read when the compare is drawn.
    g.traceScaleMax[5] = 123.0;  // run 1's steering range as last plotted
    laps::compareRunsPlot(3);
    EXPECT_EQ(graph::compareValues.run2ChannelSlot[15], 4);
    EXPECT_EQ(rows.stripBand2[15].maxPct, 70);
    EXPECT_EQ(rows.stripBand2[15].minPct, 30);
    EXPECT_EQ(laps::twoRun.cmpScaleMax[15], 123.0);
    EXPECT_GT(laps::twoRun.cmpTracePlot[15], 0) << "drawn in its own slot";
}
}  // namespace
}  // namespace lapstest

namespace browsertest {
namespace {

using platform::detail::Plot;
using platform::detail::PlotKind;

// Run 1 loaded by the double click, the compare started with the compare-files button, run 2 picked.
class TwoRunLoad : public LoadedRunTest {
  protected:
    // All labels of run 2's lap list, in list order, used to check the entries that follow the
    // laps.
    static std::vector<std::string> run2Entries() {
        int count = 0;
        platform::getNumListItems(graphPanel(), PANEL_LAPLIST2, count);
        std::vector<std::string> labels(static_cast<std::size_t>(count));
        for (int k = 0; k < count; ++k) platform::getLabelFromIndex(graphPanel(), PANEL_LAPLIST2, k, labels[k]);
        return labels;
    }
    static int plotsIn(int colour) {
        auto* w = static_cast<platform::detail::GraphWidget*>(
            platform::testing::controlWidget(graphPanel(), PANEL_GRAPH));
        int n = 0;
        for (const Plot& p : w->model().plots()) n += p.kind == PlotKind::XY && p.colour == colour;
        return n;
    }
    // Run 1 opened from the browser with its speed row shown.
    void openRun1WithSpeed() {
        openBrowser();
        // Column 1, row 1 is run 1's entry in the browser. The double click is the user's way of
        // loading it.
        chooseCell(1, 1);
        user.doubleClick(panel(), DATA_DRIVERS);
        ASSERT_TRUE(panelShown(graphPanel()));
        // Speed is enabled and the lap replotted, so red speed plots exist to count.
        channels::channelState.rowEnable[2] = 1;
        graph::plotLapTraces(0);
    }
    void loadRun1AndStartCompare() {
        openRun1WithSpeed();
        // An ASSERT in openRun1WithSpeed only leaves that helper. This check stops the caller too.
        if (HasFatalFailure()) return;
        // Red plots of run 1 alone, kept so a refused run 2 can be shown to restore exactly this
        // view.
        singleViewRed = plotsIn(0xFF0000);
        user.click(graphPanel(), PANEL_COMPFILE);
        // Stage 1 means run 2 is being chosen, and the browser panel must be open to choose it.
        ASSERT_EQ(core::compare.compareStage, 1);
        ASSERT_GT(panel(), 0) << "the browser open for run 2";
    }
    // Zero until loadRun1AndStartCompare runs.
    int singleViewRed = 0;  // plots in red of run 1's lap alone
    void pickRun2(int row) {
        chooseCell(1, row);
        user.doubleClick(panel(), DATA_DRIVERS);
    }
};

TEST_F(TwoRunLoad, Run2AtItsOwnRateDrawnOverRun1) {
    testsupport::RunOptions fast;
    // Only run 2 gets this flag, and the test then expects run 2's base rate to differ from run
    // 1's.
    fast.flags |= 0x40;
    storeRun(2014, "TRACKA", "07-OCT", "DRIVER1", 1);
    storeRun(2014, "TRACKA", "07-OCT", "DRIVER1", 2, fast);
    loadRun1AndStartCompare();
    const int rate1 = core::run1.baseRate;
    const auto layout1 = core::run1.decodeSlotChannel;
    pickRun2(2);
    ASSERT_TRUE(popups.noneShown());
    EXPECT_EQ(core::compare.compareStage, 2);
    EXPECT_EQ(core::compare.twoRunCompare, 1);
    EXPECT_NE(core::run2.baseRate, rate1);
    // The graph keeps run 1's rate and slot layout even though run 2 was read at another rate.
    EXPECT_EQ(core::sampleRate, rate1) << "run 1's rate stays the graph's";
    EXPECT_EQ(core::run1.baseRate, rate1);
    EXPECT_EQ(core::run1.decodeSlotChannel, layout1) << "run 1's layout untouched";
    const auto entries = run2Entries();
    ASSERT_GE(entries.size(), 4u);
    // After the laps, run 2's list is expected to end with a blank, the split and max-avg-min
    // views, and the data-file entry in the active language.
    EXPECT_EQ(std::vector<std::string>(entries.end() - 4, entries.end()),
              (std::vector<std::string>{" ", "SPLIT LAPS", "MAX-AVG-MIN", core::tr("DATA FILE", "FILE DATI")}));
    EXPECT_TRUE(panelShown(graphPanel()));
    EXPECT_GT(plotsIn(core::compareColour()), 0) << "run 2's speed drawn";
    EXPECT_GT(plotsIn(0xFF0000), 0) << "run 1's reference in red";
    EXPECT_GT(laps::sameRun.deltaTracePlot, 0);
    // Both runs at 80 km/h: run 2's speed reads as run 1's.
    EXPECT_NEAR(graph::compareValues.cmpChanVal[2][5], graph::graphState.chanVal[2][5], 1e-9);
    testsupport::saveScreenshot(graphPanel(), "two_run_compare");

    // Run 2 picked again from its list: redrawn with the lap it opens on.
    core::compare.run2BrowserIndex = 2;
    platform::setCtrlIndex(graphPanel(), PANEL_LAPLIST2, static_cast<int>(entries.size()) - 1);
    user.doubleClick(graphPanel(), PANEL_LAPLIST2);
    ASSERT_GT(panel(), 0);
    EXPECT_EQ(core::compare.browserRequester, 2);
    pickRun2(1);
    EXPECT_EQ(core::compare.compareStage, 2);
    EXPECT_EQ(core::run2.baseRate, rate1);
    EXPECT_TRUE(panelShown(graphPanel()));
}

TEST_F(TwoRunLoad, ReadoutsReadRun2AtTheCursorAsSoonAsItIsDrawn) {
    // Speeds that rise sample by sample, differently in each run: no two laps read alike at one offset.
    auto rising = [](int from) {
        testsupport::RunOptions o;
        for (int i = 0; i < 200; ++i) o.rpmSpeed.push_back(static_cast<std::uint16_t>((50 << 8) | (from + i % 120)));
        return o;
    };
    storeRun(2014, "TRACKA", "07-OCT", "DRIVER1", 1, rising(20));
    storeRun(2014, "TRACKA", "07-OCT", "DRIVER1", 2, rising(100));
    openRun1WithSpeed();
    ASSERT_FALSE(HasFatalFailure());
    lapstest::dragGraphCursor(graphPanel(), 1.0);  // 10 samples into the lap at 10 Hz
    // Speed, channel 2, at `offset` samples into lap `lap`, counted from that lap's starting
    // bound.
    auto speedAt = [](const core::Run& run, int lap, int offset) {
        return run.sample(run.lapBound[lap - 1] + offset, 2);
    };
    user.click(graphPanel(), PANEL_COMPFILE);
    pickRun2(2);
    ASSERT_EQ(core::compare.compareStage, 2);
    const int lap1 = graph::graphState.curLap, lap2 = graph::graphState.curLap2;
    // The readouts must hold run 2's value right after the pick, with no further cursor move.
    EXPECT_EQ(lapstest::speedReadouts(graphPanel()),
              (std::vector<double>{speedAt(core::run1, lap1, 10), speedAt(core::run2, lap2, 10)}));
    // Run 2 steps to a neighbouring lap in whichever direction exists. The readout must follow its
    // new lap at the same 10-sample offset.
    user.click(graphPanel(), lap2 > 1 ? PANEL_LAPMIN2 : PANEL_LAPPLUS2);
    ASSERT_NE(graph::graphState.curLap2, lap2);
    EXPECT_EQ(lapstest::speedReadouts(graphPanel()),
              (std::vector<double>{speedAt(core::run1, lap1, 10),
                                   speedAt(core::run2, graph::graphState.curLap2, 10)}));
}

// Two laps marked for the split comparison and compared there; a later two-run compare takes run 1's lap
// picks at the first double click.
TEST_F(TwoRunLoad, Run1sListPicksLapsAfterTheMarkedLapsView) {
    testsupport::RunOptions moving;
    // One speed word with 80 in its low byte, so the laps cover distance and the circuit's sectors
    // are crossed.
    moving.rpmSpeed = {static_cast<std::uint16_t>((50 << 8) | 80)};
    storeRun(2014, "TRACKA", "07-OCT", "DRIVER1", 1, moving);
    storeRun(2014, "TRACKA", "07-OCT", "DRIVER1", 2, moving);
    openBrowser();
    chooseCell(1, 1);
    user.doubleClick(panel(), DATA_DRIVERS);
    ASSERT_TRUE(panelShown(graphPanel()));
    // A straight circuit of 11 points 100 m apart, points 4 and 5 in a marked sector.
    auto& map = circuit::mapState;
    // The header row and row 1 are set as the circuit code expects. Rows 2..12 hold the 11 points
    // along X, and a 1 in field 2 marks points 4 and 5.
    map.circuitMap[0] = {11.0, 1000.0, 0.0, 50.0, -50.0};
    map.circuitMap[1][0] = 1000.0;
    for (int i = 0; i < 11; ++i) map.circuitMap[i + 2] = {100.0 * i, 0.0, 0.0, 0.0, 0.0};
    map.circuitMap[4][2] = map.circuitMap[5][2] = 1;
    map.circuitLoaded = 1;

    const int n = core::run1.lapCount;
    auto listClick = [&](int index, bool right) {
        platform::setCtrlIndex(graphPanel(), PANEL_LAPLIST, index);
        right ? user.rightClick(graphPanel(), PANEL_LAPLIST) : user.doubleClick(graphPanel(), PANEL_LAPLIST);
    };
    // This click shows run 1's lap list. The list is confirmed visible the second time, just
    // before the pick.
    user.click(graphPanel(), PANEL_TEXTMSG_6);
    // Right clicks on entries 1 and 2 mark two laps. Double clicking the entry just past the laps
    // then compares the marked laps at the splits.
    listClick(1, true);
    listClick(2, true);
    listClick(n + 1, false);  // COMPARELAP
    ASSERT_GT(laps::nav.splitLapPanel, 0) << "the marked laps compared at the splits";
    user.commit(laps::nav.splitLapPanel, PANEL_9_Exit);

    user.click(graphPanel(), PANEL_COMPFILE);
    pickRun2(2);
    ASSERT_EQ(core::compare.compareStage, 2);
    user.click(graphPanel(), PANEL_TEXTMSG_6);
    int shown = 0;
    platform::getCtrlAttr(graphPanel(), PANEL_LAPLIST, CtrlAttr::Visible, shown);
    ASSERT_EQ(shown, 1);
    // After the split view and a two-run compare, a single double click on entry 1 must move run 1
    // to lap 2 and relabel it "1/n".
    listClick(1, false);
    EXPECT_EQ(graph::graphState.curLap, 2);
    std::string label;
    platform::getCtrlVal(graphPanel(), PANEL_LAP, label);
    EXPECT_EQ(label, "1/" + std::to_string(n));
}

TEST_F(TwoRunLoad, MaxAvgMinCaptionRowsInEachRunsColour) {
    storeRun(2014, "TRACKA", "07-OCT", "DRIVER1", 1);
    storeRun(2014, "TRACKA", "07-OCT", "DRIVER1", 2);
    loadRun1AndStartCompare();
    pickRun2(2);
    ASSERT_EQ(core::compare.compareStage, 2);
    user.click(graphPanel(), PANEL_TEXTMSG_6);
    // Entry lapCount+2 of run 1's list opens the max-avg-min table in the split panel.
    platform::setCtrlIndex(graphPanel(), PANEL_LAPLIST, core::run1.lapCount + 2);  // "MAX-AVG-MIN"
    user.doubleClick(graphPanel(), PANEL_LAPLIST);
    const int split = laps::nav.splitLapPanel;
    ASSERT_GT(split, 0);
    int columns = 0;
    platform::getNumTableColumns(split, PANEL_9_LAPMANAGER, columns);
    ASSERT_GE(columns, 4) << "one channel listed at least";
    // Run 2's caption rows start at this offset. Run 1's captions are rows 1 and 2.
    const int r = laps::splitTable.run2RowOffset;
    auto background = [&](int row, int column) {
        int colour = -1;
        platform::getTableCellAttr(split, PANEL_9_LAPMANAGER, {column, row}, platform::CellAttr::BgColour, colour);
        return colour;
    };
    // Columns from 2 up are checked, so each listed channel's caption cells are coloured by run.
    for (int column = 2; column <= columns; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(background(1, column), 0xFF0000);
        EXPECT_EQ(background(2, column), 0xFF0000) << "run 1's captions";
        EXPECT_EQ(background(r, column), core::compareColour());
        EXPECT_EQ(background(r + 1, column), core::compareColour()) << "run 2's captions";
    }
    // The split panel is removed and freed, so it does not stay open into later tests.
    platform::removePopup(split);
    platform::discardPanel(split);
}

// Each way of spoiling run 2 must show its own error message and end the compare, with run 1
// redrawn alone and its samples untouched.
TEST_F(TwoRunLoad, UnreadableRun2EndsTheCompareOnRun1Alone) {
    struct Case {
        const char* what;
        const char* extension;
        bool empty, clockJump;
        core::RunError error;
    };
    for (const Case& c : {Case{"missing .lin", "lin", false, false, core::RunError::MissingFile},
                          Case{"empty .tdf", "tdf", true, false, core::RunError::EmptyFile},
                          Case{"clock jump", nullptr, false, true, core::RunError::ClockJump}}) {
        SCOPED_TRACE(c.what);
        // State is reset per case, as each case stores, opens and spoils its runs afresh.
        resetState();
        resetLapState();
        storeRun(2014, "TRACKA", "07-OCT", "DRIVER1", 1);
        const std::string tdf = storeRun(2014, "TRACKA", "07-OCT", "DRIVER1", 2);
        if (c.clockJump) {
            // The sixth sample's clock 300 s after the fifth's.
            testsupport::RunOptions five;
            five.entrySamples = {5};
            // The word count of a five-sample encoding is used as the index of the sixth sample's
            // first word, where the clock jump is planted.
            const std::size_t sixthFrame = testsupport::encodeRunWords(five).size();
            auto words = testsupport::encodeRunWords({});
            words[sixthFrame] = 30000;
            platform::writeWords(tdf, words.data(), static_cast<int>(words.size()));
        } else {
            // The spoiled file shares run 2's base path and takes the case's extension. It is
            // either emptied or deleted.
            const std::string broken = std::string(core::runBasePath(tdf)) + "." + c.extension;
            if (c.empty)
                platform::writeByteImage(broken, "", 0);
            else
                std::filesystem::remove(platform::hostPath(broken));
        }
        loadRun1AndStartCompare();
        const int samples1 = core::run1.sampleCount;
        popups.expectMessage(core::runErrorText(c.error));
        pickRun2(2);
        EXPECT_TRUE(popups.allUsed());
        EXPECT_EQ(core::compare.compareStage, 0);
        EXPECT_EQ(core::compare.twoRunCompare, 0);
        EXPECT_FALSE(laps::twoRun.run2Ready);
        EXPECT_TRUE(panelShown(graphPanel()));
        // A refused run 2 must restore the single view's red plot count, as recorded before the
        // compare began.
        EXPECT_EQ(plotsIn(0xFF0000), singleViewRed) << "run 1 drawn alone again";
        EXPECT_EQ(core::run1.sampleCount, samples1);
        // The panels are freed and their handles zeroed, so the next case opens a new graph and
        // browser.
        platform::discardPanel(graphPanel());
        graph::graphState.graphPanel = 0;
        platform::discardPanel(core::browser.dataPanel);
        core::browser.dataPanel = 0;
    }
}

// Two runs made for the compare, at 10 or 50 samples a second, against a model of their laps: run 1's timed
// laps at a steady 72 km/h for 20 s (400 m); run 2's at 144 km/h for 4.5 s (180 m), slowing evenly to
// 72 km/h over the next 0.5 s (15 m more) and on at 72 km/h to 15 s. The logger's speed is a line
// between every fifth sample, so the speed changes only where both rates have such a sample. The
// difference is read where the user reads it: under the graph cursor and on the drawn trace.
class TwoRunRates : public TwoRunLoad {
  protected:
    // Run 2's timed-lap speed in km/h at t s: 144 up to 4.5 s, then falling 144 km/h per second to
    // 72 at 5.0 s, for example 129.6 at 4.6 s.
    static double kmh2(double t) { return t <= 4.5 ? 144.0 : t >= 5.0 ? 72.0 : 144.0 - 144.0 * (t - 4.5); }
    static testsupport::RunOptions lapsAt(int rate, double seconds, bool run2) {
        testsupport::RunOptions o;
        // 50 Hz recordings carry this flag; 10 Hz ones do not.
        if (rate == 50) o.flags |= 0x40;
        // Samples per lap, for example 20 s at 50 Hz gives 1000, and 15 s at 10 Hz gives 150.
        const int n = static_cast<int>(std::lround(seconds * rate));
        // Run 2's one timed lap is followed by an in lap at its closing speed.
        o.entrySamples =
            run2 ? std::vector<int>{2 * rate, n, 2 * rate} : std::vector<int>{2 * rate, n, n, 2 * rate};
        for (std::size_t e = 0; e < o.entrySamples.size(); ++e)
            for (int j = 0; j < o.entrySamples[e]; ++j) {
                // Only run 2's timed lap follows the model. The run-in, every other lap and the in
                // lap hold 72 km/h in the low byte.
                const int kmh = run2 && e == 1 ? static_cast<int>(std::lround(kmh2(double(j) / rate))) : 72;
                o.rpmSpeed.push_back(static_cast<std::uint16_t>((50 << 8) | kmh));
            }
        return o;
    }
    // The model: metres covered at t s, and seconds taken to d m, by each lap.
    static double distance1(double t) { return 20.0 * t; }
    // Integral of kmh2 in metres: 40 m/s up to 4.5 s (180 m), then slowing at 40 m/s² to 195 m at
    // 5 s, then 20 m/s.
    static double distance2(double t) {
        if (t <= 4.5) return 40.0 * t;
        if (t <= 5.0) return 180.0 + 40.0 * (t - 4.5) - 20.0 * (t - 4.5) * (t - 4.5);
        return 195.0 + 20.0 * (t - 5.0);
    }
    static double time1(double d) { return d / 20.0; }
    static double time2(double d) {
        if (d <= 180.0) return d / 40.0;
        // Inverse of the middle stretch: solving 40u - 20u² = d - 180 for u = t - 4.5 gives u = 1
        // - sqrt(1 - (d-180)/20).
        if (d <= 195.0) return 4.5 + 1.0 - std::sqrt(1.0 - (d - 180.0) / 20.0);
        return 5.0 + (d - 195.0) / 20.0;
    }

    void moveCursor(double x) {
        // Cursor 1 is set at X, and a value-changed event is fired, so the panel's readouts update
        // as they do after a user drag.
        platform::setGraphCursor(graphPanel(), PANEL_GRAPH, 1, x, 50.0);
        platform::testing::fireCtrlEvent(graphPanel(), PANEL_GRAPH, platform::EVENT_VAL_CHANGED);
    }
    // Column 1's text for each row of a readout table, in row order.
    static std::vector<std::string> rows(int table) {
        int n = 0;
        platform::getNumTableRows(graphPanel(), table, n);
        std::vector<std::string> texts(static_cast<std::size_t>(n));
        for (int r = 0; r < n; ++r) platform::getTableCellVal(graphPanel(), table, {1, r + 1}, texts[r]);
        return texts;
    }
    // The number after `label` on the first row (from `skip` such rows on) that begins with it.
    static double readout(int table, const std::string& label, int skip = 0) {
        // The skip count drops only on rows that begin with the label. For example, skip 1 returns
        // the second such row, run 2's line.
        for (const std::string& row : rows(table))
            if (row.rfind(label, 0) == 0 && skip-- == 0) {
                std::size_t at = label.size();
                while (at < row.size() && (row[at] == ' ' || row[at] == '=')) ++at;
                return std::stod(row.substr(at));
            }
        ADD_FAILURE() << "no row " << label;
        return NAN;
    }
    // The drawn difference trace at the point nearest X, back in seconds or metres.
    static double drawnDifference(double x, double* lastX = nullptr) {
        auto* w = static_cast<platform::detail::GraphWidget*>(
            platform::testing::controlWidget(graphPanel(), PANEL_GRAPH));
        const auto& s = laps::sameRun;
        for (const Plot& p : w->model().plots()) {
            if (p.handle != s.deltaTracePlot) continue;
            int best = 0;
            for (int i = 0; i < p.count(); ++i)
                if (std::abs(p.xs()[i] - x) < std::abs(p.xs()[best] - x)) best = i;
            if (lastX) *lastX = p.xs()[p.count() - 1];
            // The trace is drawn from -7 to -0.2 on the graph's Y axis. The inverse maps back
            // linearly, so y = -3.6 reads halfway between deltaMin and deltaMax.
            return s.deltaMin + (p.ys()[best] + 7.0) / 6.8 * (s.deltaMax - s.deltaMin);
        }
        ADD_FAILURE() << "no difference trace";
        return NAN;
    }
};

// Equal and unequal sample rates in either order, each on both X bases. The difference readout and
// the drawn trace must match the model, whatever the rates.
TEST_F(TwoRunRates, DifferenceAtEqualTimeOrDistanceWhateverTheRates) {
    struct Case {
        int rate1, rate2;
    };
    for (const Case c : {Case{10, 10}, Case{10, 50}, Case{50, 10}}) {
        for (const int distanceBase : {0, 1}) {
            SCOPED_TRACE(std::to_string(c.rate1) + " against " + std::to_string(c.rate2) +
                         (distanceBase ? " per second, distance" : " per second, time"));
            resetState();
            resetLapState();
            storeRun(2014, "TRACKA", "07-OCT", "DRIVER1", 1, lapsAt(c.rate1, 20.0, false));
            storeRun(2014, "TRACKA", "07-OCT", "DRIVER1", 2, lapsAt(c.rate2, 15.0, true));
            openBrowser();
            chooseCell(1, 1);
            user.doubleClick(panel(), DATA_DRIVERS);
            ASSERT_TRUE(panelShown(graphPanel()));
            ASSERT_EQ(core::run1.baseRate, c.rate1);
            // Distance (row 0) and speed (row 2) are enabled, so both runs have readout rows.
            channels::channelState.rowEnable[0] = channels::channelState.rowEnable[2] = 1;
            graph::plotLapTraces(0);
            // This click switches the X axis to distance, which the assertion then confirms.
            if (distanceBase) user.click(graphPanel(), PANEL_TLABELS_2);
            ASSERT_EQ(graph::graphState.xAxisDistance, distanceBase);
            user.click(graphPanel(), PANEL_COMPFILE);
            pickRun2(2);
            ASSERT_EQ(core::compare.compareStage, 2);
            ASSERT_EQ(core::run2.baseRate, c.rate2);
            const auto& s = laps::sameRun;
            double lastX = 0.0;
            if (distanceBase) {
                // Paired at the same share of each lap's distance: the laps' last samples, 20 s and 15 s
                // less one sample period, end at slightly different distances.
                const double length1 = distance1(20.0 - 1.0 / c.rate1),
                             length2 = distance2(15.0 - 1.0 / c.rate2);
                // Seconds by which run 1 trails run 2 at d m of run 2's lap, with run 1's distance
                // scaled by the lap-length ratio. At 10 Hz both ways: d = 100 gives time1(101.3) -
                // time2(100) ≈ 5.06 - 2.5 ≈ 2.56 s.
                const auto difference = [&](double d) { return time1(d * length1 / length2) - time2(d); };
                for (const double d : {100.0, 300.0, 390.0}) {
                    SCOPED_TRACE(d);
                    const double expected = difference(d);
                    moveCursor(d);
                    EXPECT_NEAR(readout(PANEL_TLABELS_2, "DiffT"), expected, 0.15);
                    // At one rate the trace goes on being drawn by sample offset over the longer lap.
                    if (c.rate1 != c.rate2) {
                        EXPECT_NEAR(drawnDifference(d, &lastX), expected, 0.15);
                    }
                }
                // At the lap end the difference is the two last-sample times, for example 19.9 -
                // 14.9 = 5.0 s at 10 Hz. At the start both laps are at 0.
                EXPECT_NEAR(s.deltaMax, difference(length2), 0.15);
                EXPECT_NEAR(s.deltaMin, 0.0, 0.15);
                if (c.rate1 != c.rate2) {
                    EXPECT_GT(lastX, 390.0) << "drawn over the whole of both laps";
                }
            } else {
                for (const double t : {2.5, 4.0, 10.0}) {
                    SCOPED_TRACE(t);
                    // Run 1's distance less run 2's at t s, for example 50 - 100 = -50 m at 2.5 s
                    // and 200 - 295 = -95 m at 10 s.
                    const double expected = distance1(t) - distance2(t);
                    moveCursor(t);
                    EXPECT_NEAR(readout(PANEL_TLABELS_2, "DiffS"), expected, 2.5);
                    EXPECT_NEAR(drawnDifference(t, &lastX), expected, 2.5);
                    // The distance row: run 1's lap and, on the line below, run 2's own.
                    const std::string name = core::run1.chanName[0].substr(0, 5);
                    EXPECT_NEAR(readout(PANEL_TLABELS, name), distance1(t), 2.5);
                    EXPECT_NEAR(readout(PANEL_TLABELS, name, 1), distance2(t), 2.5);
                }
                // Run 2's speed under the cursor just past its fast 5 s, found at its own rate.
                moveCursor(5.05);
                // At 5.05 s run 2 has slowed to its steady 72 km/h. The readout must find that
                // sample at run 2's own rate, not at run 1's.
                EXPECT_NEAR(readout(PANEL_TLABELS, core::run1.chanName[2].substr(0, 5), 1), 72.0, 0.5);
                EXPECT_NEAR(s.deltaMax, 0.0, 0.5);
                // The gap stops growing once run 2 slows at 5 s, leaving -95 m, the lowest value
                // of the difference.
                EXPECT_NEAR(s.deltaMin, -95.0, 2.5);
                EXPECT_GT(lastX, 19.5) << "drawn over the whole of both laps";
            }
            // Each rate pair and X base gets its own image name, so the six screenshots do not
            // overwrite one another.
            testsupport::saveScreenshot(graphPanel(), "two_run_rates_" + std::to_string(c.rate1) + "_" +
                                                          std::to_string(c.rate2) +
                                                          (distanceBase ? "_distance" : "_time"));
            // Panels are freed and their handles zeroed, since the next pass opens the browser and
            // graph anew.
            platform::discardPanel(graphPanel());
            graph::graphState.graphPanel = 0;
            platform::discardPanel(core::browser.dataPanel);
            core::browser.dataPanel = 0;
        }
    }
}

}  // namespace
}  // namespace browsertest
