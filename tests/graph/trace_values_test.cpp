#include "graph/trace_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "graph/conversions.h"
#include "graph/lap_plot.h"
#include "lap_fixture.h"
#include "platform/analysis.h"

namespace graphtest {
namespace {

using graph::graphState;

class TraceValues : public LapTest {
  protected:
    // Plots the lap without a graph panel: every value is computed, nothing is drawn.
    void plot() { graph::plotLapTraces(0); }
};

TEST_F(TraceValues, LoggerChannelsAreConvertedByTheirSensorType) {
    makeLap(4, 36.0, 7);  // the second lap of the run
    showTrace(3, "Valve");
    linearChannel(3, 2.0, 5.0);  // type code 0: raw x 12.94 / 2 + 5 throughout
    fillColumn(3, [](int j) { return 10.0 * j; });

    // Trace 4 is stepped (type 19) with ascending thresholds: level 2 between t1 and t2.
    showTrace(4, "Ped1 ");
    auto& lin = core::run1.linTable;
    const int c = 3;
    lin[c] = 1.0;       // level-1 gain, also the range direction
    lin[13 + c] = 0.0;  // level-1 offset
    lin[104 + c] = 0;   // limits A <= B: ascending, replacement outside 0..1000
    lin[117 + c] = 1000;
    lin[130 + c] = 19;   // stepped sensor type
    lin[234 + c] = 100;  // thresholds on the scaled value
    lin[247 + c] = 200;
    lin[260 + c] = 300;
    lin[156 + c] = 2.0;  // level-2 gain and offset
    lin[169 + c] = 10.0;
    lin[182 + c] = 4.0;
    lin[195 + c] = 20.0;
    fillColumn(4, [](int j) { return j == 3 ? 20.0 : 10.0; });  // 129.4 (level 2) then 258.8 (level 3)

    plot();
    for (int j = 0; j < 4; ++j)
        EXPECT_DOUBLE_EQ(graphState.chanVal[3][j], 10.0 * j * graph::kRawScale / 2 + 5);
    EXPECT_DOUBLE_EQ(graphState.chanVal[4][0], 10 * graph::kRawScale / 2 + 10);
    EXPECT_DOUBLE_EQ(graphState.chanVal[4][3], 20 * graph::kRawScale / 4 + 20);
    EXPECT_EQ(graphState.traceGain[4], 4.0);  // the lap's last sample
    EXPECT_EQ(graphState.traceOffset[4], 20.0);
}

TEST_F(TraceValues, ByteChannelsAndTheLeanAngle) {
    makeLap(3, 100.0);
    showTrace(14, "TH20 ");
    showTrace(15, "CHT  ");
    auto& lin = core::run1.linTable;
    lin[52] = lin[53] = graph::kRawScale;  // gain cancels the raw scale: the byte itself
    fillColumn(14, [](int) { return 0x1234 + 0.7; });
    // Trace 13 named "LEAN " in another case is still the lean angle, from trace 12 and the speed.
    showTrace(12, "Ay   ");
    linearChannel(12, graph::kRawScale, 0.0);
    fillColumn(12, [](int j) { return 10.0 * (j + 1); });
    showTrace(13, "LEAN ");

    plot();
    EXPECT_DOUBLE_EQ(graphState.chanVal[14][0], 0x12);
    EXPECT_DOUBLE_EQ(graphState.chanVal[15][0], 0x34);
    for (int j = 0; j < 3; ++j) {
        const double expected = std::atan(10.0 * (j + 1) * 0.0004947 * 100.0) * 57.324840764331206;
        EXPECT_DOUBLE_EQ(graphState.chanVal[13][j], expected) << j;
    }

    // A filter set on the lean angle while trace 12 has none: its converted values stand in for the
    // filter output that does not exist.
    channels::channelState.rowFilterOrder[13] = 2;
    channels::channelState.rowFilterFreq[13] = 10;
    plot();
    for (int j = 0; j < 3; ++j) {
        const double expected = std::atan(10.0 * (j + 1) * 0.0004947 * 100.0) * 57.324840764331206;
        EXPECT_DOUBLE_EQ(graphState.chanVal[13][j], expected) << j;
    }
}

TEST_F(TraceValues, FilteredValuesAreReadAtTheFilterDelay) {
    const int n = 300;
    makeLap(n);
    showTrace(1, "Rpm  ");
    fillColumn(1, [](int j) { return j < 150 ? 4000.0 : 9000.0 + 10 * std::sin(j); });
    channels::channelState.rowFilterOrder[1] = 2;
    channels::channelState.rowFilterFreq[1] = 10;
    plot();

    // The lap padded with 500 copies of its first and its last value, filtered once, read at 506.
    std::vector<double> expected(n + 1000);
    for (int j = 0; j < n + 1000; ++j) {
        const int i = std::clamp(j - 500, 0, n - 1);
        expected[j] = core::run1.sample(i, 1);
    }
    ASSERT_GE(platform::Bw_LPF(expected.data(), n + 1000, kRate, 10, 2, expected.data()), 0);
    EXPECT_EQ(graph::filterDelay(2, 10), 506);
    for (int j = 0; j < n; ++j) ASSERT_DOUBLE_EQ(graphState.chanVal[1][j], expected[j + 506]) << j;

    // A cut-off the sampling rate cannot carry leaves the values as recorded, not shifted.
    channels::channelState.rowFilterFreq[1] = kRate / 2;
    plot();
    for (int j = 0; j < n; ++j) ASSERT_EQ(graphState.chanVal[1][j], core::run1.sample(j, 1)) << j;
    // So does an order whose delay would leave the padding.
    channels::channelState.rowFilterOrder[1] = 30;
    channels::channelState.rowFilterFreq[1] = 40;
    EXPECT_LT(graph::filterDelay(30, 40), 0);
}

TEST_F(TraceValues, AnAbsentChannelKeepsTheLastLapThatHadIt) {
    makeLap(5);
    showTrace(5, "Ped2 ");
    linearChannel(5, graph::kRawScale, 0.0);
    fillColumn(5, [](int j) { return 1.0 + j; });
    plot();
    ASSERT_EQ(graphState.chanVal[5][4], 5.0);

    core::run1.linTable[25 + 5] = 0;  // the next run did not record it
    fillColumn(5, [](int) { return 99.0; });
    plot();
    EXPECT_EQ(graphState.chanVal[5][4], 5.0);
    EXPECT_EQ(graphState.chanMax[5], 5.0);
    for (int j = 0; j < 5; ++j) EXPECT_EQ(graphState.plotY[5][j], 0.0);
}

// Past the lap's samples the physical values read 0, whatever a longer lap left there.
TEST_F(TraceValues, AShorterLapLeavesNothingOfALongerOneBehindIt) {
    makeLap(50);
    showTrace(5, "Ped2 ");
    linearChannel(5, graph::kRawScale, 0.0);
    fillColumn(5, [](int j) { return 1.0 + j; });
    plot();
    ASSERT_EQ(graphState.chanVal[5][49], 50.0);
    ASSERT_GT(graphState.chanVal[0][49], 0.0);

    makeLap(20);
    plot();
    EXPECT_EQ(graphState.chanVal[5][19], 20.0);
    for (int j = 20; j < 50; ++j) {
        EXPECT_EQ(graphState.chanVal[0][j], 0.0) << j;
        EXPECT_EQ(graphState.chanVal[5][j], 0.0) << j;
    }
}

TEST_F(TraceValues, AConstantChannelWithAnEmptyRangeSitsAtItsBandBottom) {
    makeLap(5);
    showTrace(6, "Valvp");
    fillColumn(6, [](int) { return 0.0; });  // gain 0 as well: a missing channel-table line
    channels::channelState.stripBand[6] = {80, 40};
    plot();
    for (int j = 0; j < 5; ++j) {
        EXPECT_EQ(graphState.plotY[6][j], 40.0) << j;
        EXPECT_TRUE(std::isfinite(graphState.chanVal[6][j]));
    }
    EXPECT_EQ(graphState.traceScaleMax[6], graphState.traceScaleMin[6]);
}

TEST_F(TraceValues, TheMeasuredTopWidensTheBandButTheBottomStaysConfigured) {
    makeLap(3);
    showTrace(2, "Speed");
    fillColumn(2, [](int j) { return j == 0 ? -20.0 : 150.0; });
    channels::channelState.rowScaleMin[2] = 0;
    channels::channelState.rowScaleMax[2] = 100;
    plot();
    EXPECT_EQ(graphState.traceScaleMax[2], 150.0);
    EXPECT_EQ(graphState.plotY[2][1], 100.0);
    EXPECT_LT(graphState.plotY[2][0], 0.0);  // below its band
}

struct SplitCase {
    std::vector<double> codes;
    std::vector<double> counter;
    std::vector<int> steps;  // offsets recorded in slots 0, 1, 2
};

TEST_F(TraceValues, SplitCounterRisesOncePerSplit) {
    const std::vector<SplitCase> cases = {
        {{0, 0, 0, 1, 1, 1, 0, 0, 2, 2, 2, 0, 0, 3, 3, 3, 0, 0},
         {1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4},
         {3, 8, 13}},
        {{0, 0, 1, 1, 1, 0, 2, 2, 2, 0, 3, 3, 3, 0, 5, 5, 5, 0, 1, 1, 1, 0, 0},
         {1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 1, 1, 1, 1, 2, 2, 2, 2, 2},
         {2, 6, 18}},
        {{0, 1, 1, 0, 0, 0}, {1, 1, 1, 1, 1, 1}, {}},                        // a code held for two samples
        {{0, 0, 2, 2, 2, 0, 3, 3, 3, 0}, std::vector<double>(10, 1.0), {}},  // the first split missed
        {{1, 1, 1, 0}, {2, 2, 2, 2}, {}},                                    // a step at the first sample
    };
    for (const SplitCase& c : cases) {
        const int n = static_cast<int>(c.codes.size());
        for (int i = 0; i < 40; ++i) core::run1.sample(i, 15) = 0.0;
        makeLap(n);
        showTrace(16, "SECT ");
        fillColumn(15, [&](int j) { return c.codes[j]; });
        // The samples after the lap belong to the store past the run: they read 0.
        plot();
        for (int j = 0; j < n; ++j) EXPECT_EQ(graphState.chanVal[16][j], c.counter[j]) << "offset " << j;
        for (int m = 0; m < 3; ++m) {
            const double x = m < int(c.steps.size()) ? c.steps[m] / double(kRate) : 0.0;
            EXPECT_DOUBLE_EQ(graphState.splitX[m], x) << "slot " << m;
        }
    }
}

TEST_F(TraceValues, SplitMarkersAndSharesOnEitherBase) {
    makeLap(20, 36.0);  // 0.1 m per sample
    showTrace(16, "SECT ");
    fillColumn(15, [](int j) { return j >= 5 && j < 8 ? 1.0 : 0.0; });
    plot();
    EXPECT_DOUBLE_EQ(graphState.splitX[0], 0.05);
    EXPECT_DOUBLE_EQ(graphState.splitMarkX[0][0], 0.05 - 0.5);
    EXPECT_DOUBLE_EQ(graphState.splitFraction[0], 100.0 * 5 / 19);

    // Standing still: a lap without distance has no share to give.
    makeLap(20, 0.0);
    fillColumn(15, [](int j) { return j >= 5 && j < 8 ? 1.0 : 0.0; });
    plot();
    EXPECT_EQ(graphState.splitFraction[0], 0.0);
}

TEST_F(TraceValues, ALapLongerThanTheArraysIsShownUpToTheirSize) {
    const int n = graph::kLapCapacity + 500;
    makeLap(n);
    showTrace(1, "Rpm  ");
    fillColumn(1, [](int j) { return j; });
    channels::channelState.rowFilterOrder[1] = 2;
    channels::channelState.rowFilterFreq[1] = 10;
    plot();
    EXPECT_EQ(graphState.lapSamples, graph::kLapCapacity);
    EXPECT_TRUE(std::isfinite(graphState.chanVal[1][graph::kLapCapacity - 1]));
}

// A run whose sample store was never allocated (nothing loaded yet) reads as zeros, never past the
// empty store.
TEST_F(TraceValues, ARunNeverAllocatedGathersZeros) {
    makeLap(50);
    fillColumn(1, [](int) { return 7.0; });
    graph::gatherLapColumns({0, 50});
    ASSERT_EQ(graph::lapColumn(1)[0], 7.0);
    core::run1 = core::Run{};
    graph::gatherLapColumns({0, 50});
    for (int column : {0, 1, core::kSampleColumns - 1})
        for (int j : {0, 49, 51}) EXPECT_EQ(graph::lapColumn(column)[j], 0.0) << column << " " << j;
}

}  // namespace
}  // namespace graphtest
