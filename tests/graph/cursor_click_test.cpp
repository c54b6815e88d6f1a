// A click on the lap graph between two samples, on a run loaded from the browser: the cursor goes onto the
// sample the readouts read, so the cursor, its X readout, the channel values and the map cursor all tell of
// one sample, on both X bases and in both compares; the arrow keys still step from sample to sample.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/analysis_fixture.h"
#include "graph/cursor_follow.h"
#include "graph/graph_state.h"
#include "laps/laps_fixture.h"
#include "laps/loaded_run_fixture.h"
#include "platform/graph.h"
#include "platform/table.h"
#include "support/screenshot.h"
#include "ui/panels/circuit_map.h"
#include "ui/panels/graph_panel.h"

namespace browsertest {
namespace {

using graph::graphState;

enum class Compare { None, SameRun, TwoRuns };

class CursorClick : public LoadedRunTest {
  protected:
    // Entries of 2, 4, 4 and 1.5 s at `rate` samples a second, at 80 km/h, the engine speed rising by
    // 100 rpm every sample from `from` hundred, so that each sample of a lap reads its own value.
    static testsupport::RunOptions risingRpm(int rate, int from) {
        testsupport::RunOptions o;
        if (rate == 50) o.flags |= core::kFlagFastMode;
        const int k = rate / 10;
        o.entrySamples = {20 * k, 40 * k, 40 * k, 15 * k};
        for (int i = 0; i < 95 * k; ++i)
            o.rpmSpeed.push_back(static_cast<std::uint16_t>(((from + i % 200) << 8) | 80));
        return o;
    }
    // Run 1 opened from the browser on the X base asked, and the compare started with its commands.
    void openRun(Compare compare, bool distance) {
        user.click(core::app.mainPanel, PANEL_5_DATANALYS);
        chooseCell(1, 1);
        user.doubleClick(panel(), DATA_DRIVERS);
        ASSERT_TRUE(panelShown(graphPanel()));
        ASSERT_EQ(circuit::mapState.circuitLoaded, 1);
        if (graphState.xAxisDistance != (distance ? 1 : 0)) user.click(graphPanel(), PANEL_TLABELS_2);
        ASSERT_EQ(graphState.xAxisDistance, distance ? 1 : 0);
        if (compare == Compare::SameRun) {
            user.click(graphPanel(), PANEL_COMP);
            user.click(graphPanel(), PANEL_LAPPLUS);
            user.click(graphPanel(), PANEL_COMP);
        } else if (compare == Compare::TwoRuns) {
            user.click(graphPanel(), PANEL_COMPFILE);
            chooseCell(1, 2);
            user.doubleClick(panel(), DATA_DRIVERS);
        }
        ASSERT_EQ(core::compare.compareStage, compare == Compare::None ? 0 : 2);
        ASSERT_EQ(core::compare.twoRunCompare, compare == Compare::TwoRuns ? 1 : 0);
    }
    static double cursorX() {
        double x = 0, y = 0;
        platform::getGraphCursor(graphPanel(), PANEL_GRAPH, 1, x, y);
        return x;
    }
    // The number the X readout beside the graph shows (" Time" in s, " Space" in m).
    static double xReadout() {
        std::string text;
        platform::getTableCellVal(graphPanel(), PANEL_TLABELS_2, {1, 1}, text);
        return std::stod(text.substr(text.find('=') + 1));
    }
    // The engine speeds the value table reads: the shown lap's, then in a compare the compared lap's.
    static std::vector<int> rpmReadouts() {
        std::vector<int> rpm;
        for (const std::string& line : lapstest::valueTableLines(graphPanel()))
            if (line.find("  rpm") != std::string::npos)
                rpm.push_back(std::stoi(line.substr(line.find('=') + 1)));
        return rpm;
    }
    static int mapCursorPoint() {
        int plot = 0, point = -1;
        platform::getGraphCursorIndex(circuit::mapState.cmapPanel, CMAP_GCIRC, 1, plot, point);
        return point;
    }
    // The engine speed of sample `offset` of lap-list entry `lap` of a run.
    static int rpmAt(const core::Run& run, int lap, int offset) {
        return static_cast<int>(run.sample(run.lapBound[lap - 1] + offset, 1));
    }
    // What the screen reads with the cursor on sample k of the shown lap (k2 of the compared lap).
    static void expectOneSample(int k, int k2, Compare compare, double tolerance) {
        const auto& g = graphState;
        const double x = g.lapX[k];
        EXPECT_EQ(cursorX(), x) << "the cursor stands on the sample";
        EXPECT_NEAR(xReadout(), x, tolerance) << "the X readout reads the sample's X";
        std::vector<int> expected = {rpmAt(core::run1, compare == Compare::None ? g.curLap : g.refLap, k)};
        if (compare == Compare::SameRun) expected.push_back(rpmAt(core::run1, g.curLap2, k2));
        if (compare == Compare::TwoRuns) expected.push_back(rpmAt(core::run2, g.curLap2, k2));
        EXPECT_EQ(rpmReadouts(), expected);
        if (compare != Compare::None) {
            const double x2 = compare == Compare::SameRun ? g.lapXRef[k2] : g.lapX2[k2];
            EXPECT_EQ(x2, x) << "the compared lap read at the same X";
        }
    }
};

TEST_F(CursorClick, AClickBetweenSamplesPutsTheCursorOnTheSampleItReads) {
    struct Case {
        int rate, rate2;  // of run 1, and of run 2 in a two-run compare
        bool distance;
        Compare compare;
    };
    std::vector<Case> cases;
    for (Compare compare : {Compare::None, Compare::SameRun, Compare::TwoRuns})
        for (int rate : {10, 50})
            for (bool distance : {false, true}) cases.push_back({rate, rate, distance, compare});
    // Run 2 sampled five times as often: the arrow keys step along its samples, five to one of run 1's.
    cases.push_back({10, 50, false, Compare::TwoRuns});
    startProgram();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + "/" + std::to_string(c.rate2) + " Hz, " +
                     (c.distance ? "distance" : "time") + ", compare " +
                     std::to_string(static_cast<int>(c.compare)));
        storeRun(2014, "TRACKA", "07-OCT", "DRIVER1", 1, risingRpm(c.rate, 20));
        storeRun(2014, "TRACKA", "07-OCT", "DRIVER1", 2, risingRpm(c.rate2, 50));
        analysistest::writeRingMap("TRACKA", 88.0);  // about a lap's length
        openRun(c.compare, c.distance);
        if (HasFatalFailure()) return;
        auto& g = graphState;
        const int n = graph::lapLength(c.compare == Compare::None ? g.curLap : g.refLap);
        ASSERT_GT(n, 30);

        // Six tenths of the way from sample 12 to sample 13.
        const int k = 12;
        const double between = g.lapX[k] + 0.6 * (g.lapX[k + 1] - g.lapX[k]);
        const double clicked = user.clickGraph(graphPanel(), PANEL_GRAPH, between, 50.0);
        ASSERT_GT(clicked, g.lapX[k]);
        ASSERT_LT(clicked, g.lapX[k + 1]);
        const int found = g.cursorIndex;
        EXPECT_TRUE(found == k || found == k + 1) << found;
        if (!c.distance) {
            EXPECT_EQ(found, k) << "the sample at or before the X clicked";
        }
        const double tolerance = c.distance ? 0.5 : 0.005;  // the readout's last digit
        expectOneSample(found, g.cursorIndex2, c.compare, tolerance);
        testsupport::saveScreenshot(graphPanel(), "cursor_click_" + std::to_string(&c - cases.data()));
        const int clickedPoint = mapCursorPoint();

        // The map cursor stands where the cursor put exactly on that sample puts it.
        lapstest::dragGraphCursor(graphPanel(), g.lapX[found]);
        EXPECT_EQ(g.cursorIndex, found);
        EXPECT_EQ(mapCursorPoint(), clickedPoint);

        // The arrow keys step from sample to sample of the finest lap drawn, and back: never held back.
        const int steps = c.compare == Compare::TwoRuns ? c.rate2 / c.rate : 1;
        user.pressArrows(graphPanel(), PANEL_GRAPH, steps);
        EXPECT_EQ(g.cursorIndex, found + 1);
        expectOneSample(found + 1, g.cursorIndex2, c.compare, tolerance);
        user.pressArrows(graphPanel(), PANEL_GRAPH, -steps);
        EXPECT_EQ(g.cursorIndex, found);
        expectOneSample(found, g.cursorIndex2, c.compare, tolerance);

        user.click(graphPanel(), PANEL_EXITDATA);
    }
}

}  // namespace
}  // namespace browsertest
