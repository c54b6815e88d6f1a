// A click on the lap graph between two samples, on a run loaded from the browser: the cursor goes onto the
// sample the readouts read, so the cursor, its X readout, the channel values and the map cursor all tell of
// one sample, on both X bases and in both compares; the arrow keys still step from sample to sample.
#include <gtest/gtest.h>

#include <QSize>
#include <algorithm>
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
#include "platform/graph_widget.h"
#include "platform/table.h"
#include "platform/testing.h"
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
    // Laps of 20 s between a 2 s out lap and in lap at `rate` samples a second, the speed swinging between
    // 40 and 250 km/h every `period` seconds: samples 0.2 m apart where slow at 50 Hz, 7 m where fast at
    // 10 Hz. The engine speed reads its own value at every sample, as above.
    static testsupport::RunOptions swingingSpeed(int rate, int from, double period) {
        testsupport::RunOptions o;
        if (rate == 50) o.flags |= core::kFlagFastMode;
        o.entrySamples = {2 * rate, 20 * rate, 20 * rate, 2 * rate};
        for (int i = 0; i < 44 * rate; ++i) {
            const double kmh = 145.0 - 105.0 * std::cos(2 * M_PI * i / (period * rate));
            o.rpmSpeed.push_back(static_cast<std::uint16_t>(((from + i % 200) << 8) | std::lround(kmh)));
        }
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
    // The engine speeds the value table reads: the shown lap's, then in a compare the compared lap's (the
    // delta tool's differences below them left out).
    static std::vector<int> rpmReadouts() {
        std::vector<int> rpm;
        for (const std::string& line : lapstest::valueTableLines(graphPanel())) {
            if (line == "DELTA VALUES") break;
            if (line.find("  rpm") != std::string::npos)
                rpm.push_back(std::stoi(line.substr(line.find('=') + 1)));
        }
        return rpm;
    }
    // Where the lap graph draws its X values now, in its own pixels.
    static platform::detail::Transform graphTransform() {
        return static_cast<platform::detail::GraphWidget*>(
                   platform::testing::controlWidget(graphPanel(), PANEL_GRAPH))
            ->transform();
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
        EXPECT_EQ(found, k) << "the sample at or before the X clicked";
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

// Clicks one pixel apart across six samples of a slow stretch (samples closer than half a metre at
// 50 Hz) and of a fast one (over a metre apart), zoomed until samples lie 8 px or more apart: every click
// reads the sample at or before it, on both X bases, in one lap and in both compares, and reads it as the
// cursor put exactly on that sample does; the distance read never falls as the clicks move right.
TEST_F(CursorClick, EveryPixelReadsTheSampleAtOrBeforeIt) {
    struct Case {
        int rate;
        bool distance;
        Compare compare;
        QSize screen;
    };
    std::vector<Case> cases;
    for (QSize screen : {QSize(1366, 768), QSize(1920, 1080)})
        for (Compare compare : {Compare::None, Compare::SameRun, Compare::TwoRuns})
            for (int rate : {10, 50})
                for (bool distance : {true, false}) cases.push_back({rate, distance, compare, screen});
    startProgram();
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.rate) + "Hz_" + (c.distance ? "distance" : "time") + "_" +
                                 std::to_string(static_cast<int>(c.compare)) + "_" +
                                 std::to_string(c.screen.width());
        SCOPED_TRACE(name);
        platform::testing::setScreenArea(c.screen.width(), c.screen.height());
        // Run 2 and the lap after the shown one swing out of step with it, so the compared lap's samples
        // lie elsewhere.
        storeRun(2014, "TRACKA", "07-OCT", "DRIVER1", 1, swingingSpeed(c.rate, 20, 9.0));
        storeRun(2014, "TRACKA", "07-OCT", "DRIVER1", 2, swingingSpeed(c.rate, 50, 7.0));
        analysistest::writeRingMap("TRACKA", 800.0);
        openRun(c.compare, c.distance);
        if (HasFatalFailure()) return;
        auto& g = graphState;
        const int shownLap = c.compare == Compare::None ? g.curLap : g.refLap;
        const int n = graph::lapLength(shownLap);
        ASSERT_EQ(n, 20 * c.rate);
        const core::Run& run2 = c.compare == Compare::TwoRuns ? core::run2 : core::run1;
        const double* x2 = c.compare == Compare::SameRun ? g.lapXRef.data() : g.lapX2.data();
        const int n2 =
            c.compare == Compare::None ? 0 : graph::lapLength(g.curLap2, c.compare == Compare::TwoRuns);
        const int first = core::run1.lapBound[shownLap - 1];
        const auto speedAt = [&](int k) { return core::run1.sample(first + k, 2); };
        // The compared lap's sample at or before an X.
        const auto comparedAt = [&](double x) {
            int k2 = 0;
            while (k2 + 1 < n2 && x2[k2 + 1] <= x) ++k2;
            return k2;
        };

        // The slowest and the fastest sample of the lap's middle, each with the six after it.
        int slow = n / 10, fast = n / 10;
        for (int k = n / 10; k < n * 9 / 10; ++k) {
            if (speedAt(k) < speedAt(slow)) slow = k;
            if (speedAt(k) > speedAt(fast)) fast = k;
        }
        for (int s0 : {slow - 3, fast - 3}) {
            SCOPED_TRACE(s0 == slow - 3 ? "slow" : "fast");
            // Metres from one sample to the next: under half a metre where slow at 50 Hz, over one where
            // fast.
            const double step = speedAt(s0 + 3) / 3.6 / c.rate;
            EXPECT_TRUE(s0 == slow - 3 ? c.rate == 10 || step < 0.5 : step > 1.0) << step;
            // Zoomed in about the stretch with the zoom button until its samples lie 8 px apart.
            user.click(graphPanel(), PANEL_RESTORE);
            user.clickGraph(graphPanel(), PANEL_GRAPH, g.lapX[s0 + 3], 50.0);
            const auto narrowest = [&] {
                const auto t = graphTransform();
                double px = 1e9;
                for (int k = s0; k < s0 + 6; ++k) px = std::min(px, t.px(g.lapX[k + 1]) - t.px(g.lapX[k]));
                return px;
            };
            for (int zooms = 0; zooms < 12 && narrowest() < 8.0; ++zooms)
                user.click(graphPanel(), PANEL_ZOOMIN);
            ASSERT_GE(narrowest(), 8.0);

            // What the screen reads: the cursor, the X readout and the delta tool's, the value table and
            // the map cursor.
            struct Reading {
                double x;
                std::string xText, deltaText;
                std::vector<std::string> lines;  // the values, then the delta tool's differences
                int mapPoint;
            };
            const auto reading = [&] {
                Reading r{cursorX(), "", "", lapstest::valueTableLines(graphPanel()), mapCursorPoint()};
                platform::getTableCellVal(graphPanel(), PANEL_TLABELS_2, {1, 1}, r.xText);
                platform::getTableCellVal(graphPanel(), PANEL_TLABELS_2, {1, 2}, r.deltaText);
                return r;
            };
            // The delta tool on, its reference taken at the stretch's first sample; then what the screen
            // reads with the cursor put exactly on each sample.
            lapstest::dragGraphCursor(graphPanel(), g.lapX[s0]);
            user.click(graphPanel(), PANEL_DELTA);
            std::vector<Reading> onSample;
            for (int k = s0; k <= s0 + 6; ++k) {
                lapstest::dragGraphCursor(graphPanel(), g.lapX[k]);
                ASSERT_EQ(g.cursorIndex, k);
                onSample.push_back(reading());
            }

            const auto t = graphTransform();
            const double zoomMin = g.zoomXmin;
            double lastSpace = -1.0;
            for (int p = static_cast<int>(std::ceil(t.px(g.lapX[s0]))); p <= t.px(g.lapX[s0 + 6]); ++p) {
                const double clicked = user.clickGraph(graphPanel(), PANEL_GRAPH, t.dataX(p), 50.0);
                ASSERT_EQ(g.zoomXmin, zoomMin) << "the window stays";
                int k = s0;
                while (k + 1 < n && g.lapX[k + 1] <= clicked) ++k;
                SCOPED_TRACE("pixel " + std::to_string(p) + ", X " + std::to_string(clicked) + ", sample " +
                             std::to_string(k));
                // A click that falls exactly on a sample of the compared lap (as the pixel the zoom
                // centred on a two-run compare's sample does) leaves the cursor there, as an arrow key
                // would; any other goes onto the shown lap's sample.
                const bool onCompared = n2 > 0 && x2[comparedAt(clicked)] == clicked;
                const double at = onCompared ? clicked : g.lapX[k];
                const Reading r = reading();
                const Reading& expected = onSample[k - s0];
                EXPECT_EQ(r.x, at) << "the cursor stands on the sample";
                if (!onCompared) {
                    EXPECT_EQ(r.xText, expected.xText);
                    EXPECT_EQ(r.deltaText, expected.deltaText);
                    EXPECT_EQ(r.lines, expected.lines);
                }
                EXPECT_EQ(r.mapPoint, expected.mapPoint);
                // The values are the sample's own, and the compared lap's at or before the cursor.
                std::vector<int> rpm = {rpmAt(core::run1, shownLap, k)};
                if (n2 > 0) rpm.push_back(rpmAt(run2, g.curLap2, comparedAt(at)));
                EXPECT_EQ(rpmReadouts(), rpm);
                // The distance the shown lap reads (the X readout, or the value table's first row on the
                // time base) never falls as the clicks move right.
                if (!onCompared) {
                    const double space =
                        c.distance ? xReadout() : std::stod(r.lines[0].substr(r.lines[0].find('=') + 1));
                    EXPECT_GE(space, lastSpace) << "a click further right reads no shorter distance";
                    lastSpace = space;
                }
                if (HasFailure()) break;  // one click's account is enough
            }
        }
        testsupport::saveScreenshot(graphPanel(), "cursor_sweep_" + name);
        user.click(graphPanel(), PANEL_EXITDATA);
        if (HasFailure()) break;
    }
    platform::testing::setScreenArea(0, 0);
}

}  // namespace
}  // namespace browsertest
