/*
 * Checks the torque index curve, the lap colour ramp, the torque layout and the opened torque
 * view. The first three are pure calls on fixed samples and rectangles. The view tests open a run
 * through the fixture and count the XY plots placed on the two graphs.
 */
#include "analysis/torque_view.h"

#include <gtest/gtest.h>

#include <cmath>

#include "analysis/analysis_fixture.h"
#include "support/screenshot.h"

namespace analysistest {
namespace {

// At 2 samples a second the smoothing cannot run, so the speeds and rates are the samples themselves.
constexpr double kUnfiltered = 2.0;

// Wraps analysis::torqueCurve with the fixed cap and mass and a 2-per-second sample rate, so each
// case only varies rpm, speed and bin count. `max` is in-out: the call raises it but never lowers
// it, so a caller wanting a fresh maximum must zero it first.
analysis::TorqueCurve curve(const std::vector<double>& rpm, const std::vector<double>& kmh, int bins, double& max) {
    return analysis::torqueCurve(rpm.data(), kmh.data(), static_cast<int>(rpm.size()), kUnfiltered, bins,
                                 analysis::kTorqueCap, analysis::kTorqueMass, 0, 0, 1, max);
}

// 36 km/h steady: 10 m/s, no acceleration, rolling resistance only.
const double kSteadyIndex = 9.8 * 100 * (0.027 - 0.0005114 * 10.0) / 10.0;

// With 3000..7000 rpm in two bins the edges come out at 5000 and 6000. Both 6500 samples carry the
// same steady index. The first takes bin 1; the second cannot beat it and lands in bin 0, so both
// bins hold kSteadyIndex.
TEST(TorqueCurve, ASampleThatCannotBeatItsBinRaisesTheNextLowerOne) {
    double max = 0;
    const auto c = curve({3000, 6500, 6500, 7000}, {36, 36, 36, 36}, 2, max);
    ASSERT_EQ(c.edge.size(), 2u);
    EXPECT_DOUBLE_EQ(c.edge[0], 5000.0);
    EXPECT_DOUBLE_EQ(c.edge[1], 6000.0);
    EXPECT_NEAR(c.maximum[1], kSteadyIndex, 1e-12);
    EXPECT_NEAR(c.maximum[0], kSteadyIndex, 1e-12) << "the second equal sample falls to bin 0";
    EXPECT_NEAR(max, kSteadyIndex, 1e-12);

    // A faster lap has a smaller index: the running maximum stays with the first.
    curve({3000, 6500, 6500, 7000}, {72, 72, 72, 72}, 2, max);
    // At 72 km/h the rolling term is larger and the speed divisor doubles, so the index drops
    // below the 36 km/h one and the carried `max` is kept.
    EXPECT_NEAR(max, kSteadyIndex, 1e-12);
}

// Three cases: a span under 2000 rpm gives falling edges and four empty bins; an oversized bin
// count is clamped to kMaxTorqueBins; zero speed everywhere leaves every bin and the maximum at
// zero.
TEST(TorqueCurve, NarrowSpansWideBinCountsAndStandstills) {
    double max = 0;
    const auto narrow = curve({4000, 4500, 5000}, {36, 36, 36}, 4, max);
    EXPECT_GT(narrow.edge[0], narrow.edge[3]) << "under 2000 rpm the edges fall";
    EXPECT_EQ(std::count(narrow.maximum.begin(), narrow.maximum.end(), 0.0), 4);

    const auto wide = curve({3000, 6500, 7000}, {36, 36, 36}, 2000, max);
    EXPECT_EQ(wide.edge.size(), static_cast<std::size_t>(analysis::kMaxTorqueBins));

    max = 0;
    const auto still = curve({3000, 6500, 7000}, {0, 0, 0}, 10, max);
    EXPECT_EQ(max, 0.0);
    for (double m : still.maximum) EXPECT_EQ(m, 0.0);
}

// Laps 2 to 5 raise green from 40 to 100 at full red. Lap 6 is full orange-yellow (220, 255). From
// lap 7 red falls while green stays 255, reaching 180 at lap 7 and 20 at lap 11.
TEST(TorqueCurve, LaterLapsFadeFromOrangeToGreen) {
    EXPECT_EQ(analysis::torqueLapColour(2), platform::makeColor(220, 40, 1));
    EXPECT_EQ(analysis::torqueLapColour(5), platform::makeColor(220, 100, 1));
    EXPECT_EQ(analysis::torqueLapColour(6), platform::makeColor(220, 255, 1));
    EXPECT_EQ(analysis::torqueLapColour(7), platform::makeColor(180, 255, 1));
    EXPECT_EQ(analysis::torqueLapColour(11), platform::makeColor(20, 255, 1));
}

// The graph keeps the top half (height 600 becomes 300). Both power graphs start at 40 + 300 =
// 340, and the second sits at 10 + 500 = 510. Coming from mode 6 with a right-shifted graph, the
// full 1000-wide rectangle is rebuilt from left 10 first.
TEST(TorqueLayout, EveryPreviousViewGivesTheLowerHalfToTheTwoGraphs) {
    const auto first = analysis::torqueLayout(0, {10, 40, 1000, 600}, 0, 0);
    EXPECT_EQ(first.graph.height, 300);
    EXPECT_EQ(first.pwr1.top, 340);
    EXPECT_EQ(first.pwr2.left, 510);
    const auto fromGps = analysis::torqueLayout(6, {510, 40, 500, 600}, 0, 10);
    EXPECT_EQ(fromGps.graph.left, 10);
    EXPECT_EQ(fromGps.graph.width, 1000);
    EXPECT_EQ(fromGps.pwr2.left, 510);
}

class TorqueView : public AnalysisTest {
  protected:
    // The circuit map panel must be loaded before the click, because the view is opened by
    // pressing PANEL_PWR on the analysis panel.
    void open(int laps) {
        openRun(laps, 2);
        circuit::mapState.cmapPanel = platform::loadPanel(panel(), ui::CMAP);
        user.click(panel(), PANEL_PWR);
    }
    // Only XY plots count as torque curves; other plot kinds on the same control are ignored.
    static std::vector<const Plot*> curves(int control) { return plotsOf(control, PlotKind::XY); }
};

// 14 laps are loaded, but the run graph stops at lap 11, giving laps 2..11 = 10 curves. The
// single-curve graph holds one curve.
TEST_F(TorqueView, TheRunsLapsUpToTheEleventhEachInItsColour) {
    open(14);
    EXPECT_EQ(analysis::viewState.analysisMode, analysis::kTorqueView);
    EXPECT_TRUE(visible(PANEL_PWR1));
    EXPECT_TRUE(visible(PANEL_PWR2));
    ASSERT_EQ(curves(PANEL_PWR1).size(), 1u);
    const auto many = curves(PANEL_PWR2);
    ASSERT_EQ(many.size(), 10u) << "laps 2 to 11";
    EXPECT_EQ(many.front()->colour, analysis::torqueLapColour(2));
    EXPECT_EQ(many.back()->colour, analysis::torqueLapColour(11));
    testsupport::saveScreenshot(panel(), "analysis_torque");
}

// With two laps the run graph has no lap from 2 upward beyond what the single-curve graph already
// shows, so it stays empty.
TEST_F(TorqueView, TwoLapsLeaveTheRunGraphEmpty) {
    open(2);
    EXPECT_EQ(curves(PANEL_PWR1).size(), 1u);
    EXPECT_TRUE(curves(PANEL_PWR2).empty());
}

}  // namespace
}  // namespace analysistest
