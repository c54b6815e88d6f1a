// The same-run compare's pass over a lap and its difference trace, on laps written straight into run 1:
// filters read back where the lap plot reads them, the split counter, the lean angle, absent and flat
// traces, and the difference on both X bases, its search and its guards.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "graph/channel_table.h"
#include "graph/lap_fixture.h"
#include "graph/lap_x_axis.h"
#include "laps/same_run_compare.h"
#include "platform/analysis.h"
#include "platform/graph_widget.h"
#include "platform/testing.h"

namespace graphtest {
namespace {

using graph::compareValues;
using graph::graphState;
using laps::sameRun;

class ComparePass : public LapTest {
  protected:
    void SetUp() override {
        LapTest::SetUp();
        laps::sameRun = {};
        openGraphPanel();
    }
    // Lap 1 of nR samples at speedR, lap 2 of nC samples at speedC (km/h), every 10 ms.
    void makeTwoLaps(int nR, int nC, double speedR, double speedC) {
        core::Run& r = core::run1;
        for (int i = 0; i < nR + nC; ++i) {
            const bool second = i >= nR;
            r.sample(i, 0) = 1000.0 * (second ? i - nR : i) / kRate;
            r.sample(i, 2) = second ? speedC : speedR;
        }
        r.sampleCount = nR + nC;
        r.lapCount = 2;
        r.lapBound = {};
        r.lapBound[1] = nR;
        r.lapBound[2] = nR + nC;
    }
    // The reference drawn (stage 1), then, when `compared`, that lap over it (stage 2).
    static void compare(int reference, int compared = 0) {
        auto& g = graphState;
        core::compare.overlayActive = 1;
        core::compare.compareStage = 1;
        g.refLap = g.curLap = reference;
        laps::sameRunLapPass();
        if (compared == 0) return;
        const int nR = graph::lapWindow(core::run1.lapBound.data(), core::run1.lapCount, reference).n;
        std::copy(g.lapXRef.begin(), g.lapXRef.begin() + nR, g.lapX.begin());
        core::compare.compareStage = 2;
        g.curLap = g.curLap2 = compared;
        laps::sameRunLapPass();
    }
};

TEST_F(ComparePass, FiltersAreReadBackWhereTheLapPlotReadsThem) {
    struct Case {
        int order, cutoff, delay;
    };
    makeLap(300);
    showTrace(1, "Rpm  ");
    fillColumn(1, [](int j) { return j < 150 ? 1000.0 : 9000.0; });
    for (Case c : {Case{2, 10, 506}, Case{3, 10, 506}, Case{4, 2, 512}}) {
        channels::channelState.rowFilterOrder[1] = c.order;
        channels::channelState.rowFilterFreq[1] = c.cutoff;
        compare(1);
        std::vector<double> padded(300 + 1000);
        for (int b = 0; b < 1300; ++b) padded[b] = b < 650 ? 1000.0 : 9000.0;
        platform::Bw_LPF(padded.data(), 1300, kRate, c.cutoff, c.order, padded.data());
        for (int j : {0, 140, 150, 160, 299})
            EXPECT_DOUBLE_EQ(compareValues.refTrace[1][j], padded[j + c.delay]) << c.order << " " << j;
        EXPECT_EQ(sameRun.refPair[1][160], compareValues.refTrace[1][160]);
    }
}

TEST_F(ComparePass, SplitCounterLeanAndAbsentTraces) {
    makeLap(11, 36.0);
    showTrace(16, "Split");
    const double codes[] = {0, 1, 1, 0, 0, 2, 2, 0, 3, 3, 0};
    fillColumn(15, [&](int j) { return codes[j]; });
    channels::channelState.rowFilterOrder[16] = 2;  // never smoothed in a compare
    channels::channelState.rowFilterFreq[16] = 10;
    showTrace(13, "lean ");
    compare(1);
    const double counted[] = {1, 2, 2, 2, 2, 3, 3, 3, 4, 4, 4};
    for (int j = 0; j < 11; ++j) EXPECT_EQ(compareValues.refTrace[16][j], counted[j]) << j;
    // No yaw channel: the lean angle has no input, reads 0 and is not drawn.
    EXPECT_EQ(compareValues.refTrace[13][5], 0.0);
    EXPECT_EQ(graphState.tracePlot[13], 0);
    EXPECT_GT(graphState.tracePlot[16], 0);

    showTrace(12, "Yaw  ");
    linearChannel(12, 1.0, 0.0);
    fillColumn(12, [](int) { return 2.0; });
    compare(1);
    const double yaw = 2.0 * 12.94;
    EXPECT_DOUBLE_EQ(compareValues.refTrace[13][5], 57.324840764331206 * std::atan(36.0 * 0.0004947 * yaw));
    EXPECT_GT(graphState.tracePlot[13], 0);
    // A channel the run did not record reads 0 and is not drawn.
    EXPECT_EQ(compareValues.refTrace[7][5], 0.0);
    EXPECT_EQ(graphState.tracePlot[7], 0);
}

TEST_F(ComparePass, FlatChannelsLieAtTheirBandBottom) {
    makeLap(50, 0.0);  // standing still: no distance
    showTrace(3, "Valve");
    auto& rows = channels::channelState;
    rows.stripBand[0] = {40, 30};
    rows.stripBand[3] = {20, 10};
    rows.rowScaleMin[3] = rows.rowScaleMax[3] = 0;  // empty range, flat at 0
    graphState.xAxisDistance = 0;
    compare(1);
    for (int j : {0, 25, 49}) {
        EXPECT_EQ(graphState.plotY[0][j], 30.0);
        EXPECT_EQ(graphState.plotY[3][j], 10.0);
    }
}

TEST_F(ComparePass, DifferenceOfLapsOfDifferentLengths) {
    struct Case {
        int nR, nC, distance;
        int searched;  // offsets that get their own difference; the rest hold the last
    };
    for (Case c : {Case{6000, 6200, 0, 6000}, Case{6000, 6200, 1, 5999}, Case{6000, 5800, 0, 5800},
                   Case{6000, 5800, 1, 5800}}) {
        makeTwoLaps(c.nR, c.nC, 100.0, 99.0);
        graphState.xAxisDistance = c.distance;
        compare(1, 2);
        const auto& d = graphState.deltaRaw;
        const auto& refX = sameRun.refPairX;
        if (c.distance == 0) {
            EXPECT_DOUBLE_EQ(d[4000], refX[0][4000] - refX[1][4000]);
            EXPECT_NE(d[c.searched - 1], d[c.searched - 2]);
        }
        for (int j = c.searched; j < c.nC; ++j) ASSERT_EQ(d[j], d[c.searched - 1]) << j;
        // Extremes over the longer lap: a shorter compared lap adds its zeros.
        if (c.nC < c.nR) {
            EXPECT_EQ(sameRun.deltaMin, 0.0);
        }
        for (int j = c.nC; j <= std::max(c.nR, c.nC) - 2; ++j) ASSERT_EQ(sameRun.deltaPlot[j], sameRun.deltaPlot[c.nC - 1]);
        // Drawn against the longer lap's X, one point short of it.
        auto* w = static_cast<platform::detail::GraphWidget*>(
            platform::testing::controlWidget(graphState.graphPanel, ui::PANEL_GRAPH));
        const platform::detail::Plot* trace = nullptr;
        for (const auto& p : w->model().plots())
            if (p.handle == sameRun.deltaTracePlot) trace = &p;
        ASSERT_NE(trace, nullptr);
        EXPECT_EQ(trace->count(), std::max(c.nR, c.nC) - 1);
        const double* x = c.nC < c.nR ? graphState.lapX.data() : graphState.lapXRef.data();
        EXPECT_EQ(trace->xs()[100], x[100]);
    }
}

// The Part's search: from the reference's first sample every time.
int scanFirstShare(const std::vector<double>& x, int nR, double share) {
    for (int k = 0; k < nR; ++k)
        if (100.0 * x[k] / x[nR - 1] >= share) return k;
    return -1;
}

TEST_F(ComparePass, DistanceSearchFindsThePartsSample) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> step(-0.05, 1.0);  // the reference may fall back a little
    auto& g = graphState;
    g.xAxisDistance = 1;
    sameRun.allocate();
    for (int lap = 0; lap < 20; ++lap) {
        const int nR = 200 + lap * 13, nC = 180 + lap * 17;
        std::vector<double> ref(nR);
        for (int k = 1; k < nR; ++k) ref[k] = ref[k - 1] + step(random);
        for (int k = 0; k < nR; ++k) {
            g.lapX[k] = ref[k];
            sameRun.refPairX[0][k] = 3.0 * k;
        }
        // Evenly rising on even laps; on odd ones it falls back at times and leaps ahead at others.
        for (int j = 0; j < nC; ++j) {
            const double leap = j % 40 == 39 ? 25.0 : 0.0;
            const bool even = lap % 2 == 0 || j == 0;
            g.lapXRef[j] = even ? j * 0.5 + (j % 3) * 0.1 : g.lapXRef[j - 1] + leap + step(random);
            sameRun.refPairX[1][j] = 2.0 * j;
        }
        laps::computeLapDelta(nR, nC);
        for (int j = 0; j < std::min(nC, nR - 1); ++j) {
            const int k = scanFirstShare(ref, nR, 100.0 * g.lapXRef[j] / g.lapXRef[nC - 1]);
            ASSERT_EQ(g.deltaRaw[j], 3.0 * (k < 0 ? nR - 1 : k) - 2.0 * j) << lap << " " << j;
        }
    }
    // A compared sample at half its lap pairs with the first reference sample at half or more of its own.
    const std::vector<double> shares = {0, 20, 49.9, 50, 50, 75, 100};
    EXPECT_EQ(laps::firstShareAtLeast(shares.data(), 7, 50.0), 3);
    EXPECT_EQ(laps::firstShareAtLeast(shares.data(), 7, 100.5), 6);  // above every share: the last
}

TEST_F(ComparePass, ShareRoundedAboveTheReferencesLastPairsWithItsLastSample) {
    // A last X whose own share rounds below 100 ends the reference; the compared lap's ends on 100.
    double a = 1.0;
    while (100.0 * a / a >= 100.0) a += 0.001;
    auto& g = graphState;
    g.xAxisDistance = 1;
    sameRun.allocate();
    const int nR = 10, nC = 5;
    for (int k = 0; k < nR; ++k) {
        g.lapX[k] = a * k / (nR - 1);
        sameRun.refPairX[0][k] = 10.0 + k;
    }
    g.lapX[nR - 1] = a;
    for (int j = 0; j < nC; ++j) {
        g.lapXRef[j] = j;
        sameRun.refPairX[1][j] = 0.0;
    }
    laps::computeLapDelta(nR, nC);
    EXPECT_EQ(g.deltaRaw[nC - 1], 10.0 + nR - 1);
}

TEST_F(ComparePass, NoDifferenceWithoutDistanceOrSamples) {
    struct Case {
        int nR, nC, distance;
        double speed;
    };
    for (Case c : {Case{100, 100, 1, 0.0}, Case{1, 100, 0, 50.0}, Case{100, 1, 0, 50.0}}) {
        makeTwoLaps(c.nR, c.nC, c.speed, c.speed);
        graphState.xAxisDistance = c.distance;
        compare(1, 2);
        EXPECT_EQ(sameRun.deltaTracePlot, 0);
        EXPECT_EQ(sameRun.deltaZeroPlot, 0);
        for (int j = 0; j < 100; ++j) ASSERT_EQ(graphState.deltaRaw[j], 0.0);
        for (int k = 0; k < graph::kTraces; ++k)
            for (int j = 0; j < 100; ++j) ASSERT_TRUE(std::isfinite(graphState.plotY[k][j]));
    }
}

}  // namespace
}  // namespace graphtest
