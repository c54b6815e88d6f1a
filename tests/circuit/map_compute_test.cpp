// Map computation: thinning, curvature, the closing iteration and the manual adjustment.
#include "circuit/map_compute.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "circuit/circuit_map.h"

namespace {

using namespace circuit;

// A lap held in vectors of exactly its length, so a read past the lap is caught by the address checker.
struct Lap {
    std::vector<double> distance, speed, lateral;
    bool ay = true;
    LapTraces traces() const {
        return {distance.data(), speed.data(), lateral.data(), static_cast<int>(distance.size()), ay};
    }
};

// A lap at constant speed and lateral acceleration: one metre a sample, a circle of constant curvature.
Lap steadyLap(int samples, double speed, double lateral) {
    Lap lap;
    for (int i = 0; i < samples; ++i) {
        lap.distance.push_back(i);
        lap.speed.push_back(speed);
        lap.lateral.push_back(lateral);
    }
    return lap;
}

// The lateral acceleration that turns a steady lap of `samples` metres by `turn` rad at gain 1.
double lateralForTurn(int samples, double speed, double turn) {
    return turn / (samples - 1) * speed * speed / kLateralFactor;
}

double signedArea(int count) {
    double a = 0;
    for (int i = 0; i < count; ++i) {
        const int j = (i + 1) % count;
        a += mapState.mapX[i] * mapState.mapY[j] - mapState.mapX[j] * mapState.mapY[i];
    }
    return a / 2;
}

double totalTurn() { return mapCalc.mapHeading[mapState.mapCount - 2] - mapCalc.mapHeading[1]; }

class MapCompute : public ::testing::Test {
  protected:
    void SetUp() override {
        mapState = CircuitMapState{};
        mapCalc = MapComputation{};
    }
    MapSettings plain{.gain = 1.0};
};

TEST_F(MapCompute, ThinningKeepsEveryNthSampleWithinTheLap) {
    struct Case {
        int samples, points, step;
    };
    for (const Case c : {Case{1500, 1500, 1}, Case{1501, 751, 2}, Case{3000, 1501, 2}, Case{3001, 1001, 3},
                         Case{35000, 11668, 3}}) {
        Lap lap = steadyLap(c.samples, 100, 0.5);
        computeMapPoints(lap.traces(), plain, 0);
        EXPECT_EQ(mapState.mapCount, c.points) << c.samples;
        EXPECT_EQ(thinningStep(c.samples), c.step);
        // Point k lies at sample k x step; the last one only counts and may lie past the lap.
        EXPECT_EQ(mapCalc.mapDist[c.points - 2], (c.points - 2) * c.step) << c.samples;
        EXPECT_LE(mapCalc.mapDist[c.points - 1], c.samples - 1) << c.samples;
    }
    EXPECT_EQ((thinnedPointCount(3000) - 1) * thinningStep(3000), 3000);  // the last offset, one past the lap
}

TEST_F(MapCompute, CurvatureFromLateralAccelerationOrLeanAngle) {
    const double v = 80, gain = 1.2, offset = 0.1;
    const MapSettings settings{.offset = offset, .gain = gain};
    struct Case {
        const char* name;
        double lateral;
        double expected;
    };
    const Case cases[] = {
        {"AY   ", 0.6, (0.6 + offset) * 190.512 / (gain * v * v)},
        {"ay", 0.6, (0.6 + offset) * 190.512 / (gain * v * v)},
        // A lean angle: the offset in radians inside the tangent.
        {"Lean ", 30, std::tan(30 * 3.14 / 180 + offset) * -127.008 / (v * v * gain)},
        {"Lean ", 89.8, std::tan(89.8 * 3.14 / 180 + offset) * -127.008 / (v * v * gain)},
    };
    for (const Case& c : cases) {
        Lap lap = steadyLap(10, v, c.lateral);
        lap.ay = isLateralAcceleration(c.name);
        computeMapPoints(lap.traces(), settings, 0);
        EXPECT_DOUBLE_EQ(mapCalc.mapCurvature[3], c.expected) << c.name << " " << c.lateral;
    }
    EXPECT_FALSE(isLateralAcceleration("Ayx  "));
    EXPECT_FALSE(isLateralAcceleration("Lean "));
}

TEST_F(MapCompute, StandingStillAndRightAnglesRepeatThePreviousCurvature) {
    Lap lap = steadyLap(8, 60, 0.5);
    lap.speed[0] = lap.speed[1] = 0;  // standing at the start: no curvature yet
    lap.speed[5] = 0;                 // standing later: the last curvature again
    lap.lateral[6] = 2.0;
    computeMapPoints(lap.traces(), plain, 0);
    const double moving = 0.5 * 190.512 / (60 * 60);
    EXPECT_EQ(mapCalc.mapCurvature[0], 0);
    EXPECT_EQ(mapCalc.mapCurvature[1], 0);
    EXPECT_DOUBLE_EQ(mapCalc.mapCurvature[2], moving);
    EXPECT_DOUBLE_EQ(mapCalc.mapCurvature[5], moving);
    EXPECT_DOUBLE_EQ(mapCalc.mapCurvature[6], 4 * moving);

    // Lean angle: 90 degrees (with the offset, in degrees) or beyond gives no tangent.
    Lap lean = steadyLap(6, 60, 10);
    lean.ay = false;
    lean.lateral[2] = 89.6;
    lean.lateral[3] = -90.5;
    lean.lateral[4] = 89;
    computeMapPoints(lean.traces(), MapSettings{.offset = 0.5, .gain = 1}, 0);
    EXPECT_EQ(mapCalc.mapCurvature[2], mapCalc.mapCurvature[1]);  // 89.6 + 0.5 >= 90
    EXPECT_EQ(mapCalc.mapCurvature[3], mapCalc.mapCurvature[1]);
    EXPECT_DOUBLE_EQ(mapCalc.mapCurvature[4], std::tan(89 * 3.14 / 180 + 0.5) * -127.008 / (60 * 60));
}

TEST_F(MapCompute, ClosingBringsTheTotalTurnIntoTheWindowAndSpreadsTheGap) {
    // A circle that turns only 0.9 of a full turn by itself.
    const int samples = 600;
    Lap lap = steadyLap(samples, 90, lateralForTurn(samples, 90, 0.9 * 2 * M_PI));
    MapSettings anticlockwise = plain;
    anticlockwise.antiClockwise = true;
    computeMapPoints(lap.traces(), anticlockwise, 1);
    const int n = mapState.mapCount;
    const double turn = totalTurn();
    EXPECT_GE(turn, 6.1);
    EXPECT_LE(turn, 6.4);
    EXPECT_GT(mapCalc.lastClosingSteps, 0);
    EXPECT_LT(mapCalc.lastClosingSteps, kClosingLimit);
    const double gapX = mapState.mapX[n - 2] - mapState.mapX[0];
    const double gapY = mapState.mapY[n - 2] - mapState.mapY[0];

    // The same drift without closing: the open gap, of which the spread leaves 2/n.
    const double drift = mapCalc.headingDrift;
    computeMapPoints(lap.traces(), anticlockwise, 0);
    EXPECT_EQ(mapCalc.headingDrift, drift);
    const double openX = mapState.mapX[n - 2] - mapState.mapX[0];
    const double openY = mapState.mapY[n - 2] - mapState.mapY[0];
    EXPECT_NEAR(gapX, 2.0 / n * openX, 1e-9);
    EXPECT_NEAR(gapY, 2.0 / n * openY, 1e-9);
    EXPECT_GT(std::hypot(openX, openY), 1.0);

    // A second closing starts from the drift reached: nothing left to do.
    computeMapPoints(lap.traces(), anticlockwise, 1);
    EXPECT_EQ(mapCalc.lastClosingSteps, 0);
    EXPECT_EQ(mapCalc.headingDrift, drift);
}

TEST_F(MapCompute, DirectionBoxesChooseTheWindowAndTheDrawnSense) {
    const int samples = 400;
    Lap lap = steadyLap(samples, 90, lateralForTurn(samples, 90, 2 * M_PI));
    struct Case {
        bool antiClockwise, invertAy;
        double turnSign;  // of the total turn aimed at
        bool drawnClockwise;
    };
    for (const Case c : {Case{false, false, -1, true}, Case{true, false, +1, false},
                         Case{false, true, +1, true}, Case{true, true, -1, false}}) {
        mapCalc = MapComputation{};
        computeMapPoints(lap.traces(),
                         MapSettings{.gain = 1, .invertAy = c.invertAy, .antiClockwise = c.antiClockwise}, 1);
        const double turn = totalTurn();
        EXPECT_GE(turn * c.turnSign, 6.1) << c.antiClockwise << c.invertAy;
        EXPECT_LE(turn * c.turnSign, 6.4) << c.antiClockwise << c.invertAy;
        EXPECT_EQ(signedArea(mapState.mapCount - 1) < 0, c.drawnClockwise) << c.antiClockwise << c.invertAy;
    }
}

TEST_F(MapCompute, AClosingThatJumpsItsWindowSpendsItsThousandSteps) {
    // 11668 points: one drift step moves the total turn by 1.17 rad, over the 0.3 rad window and back.
    const int samples = 35000;
    Lap lap = steadyLap(samples, 90, lateralForTurn(samples, 90, 5.5));
    computeMapPoints(lap.traces(), MapSettings{.gain = 1, .antiClockwise = true}, 1);
    EXPECT_EQ(mapCalc.lastClosingSteps, kClosingLimit);
    const double turn = totalTurn();
    EXPECT_TRUE(turn < 6.1 || turn > 6.4) << turn;
    // The drift keeps its last step; the points are those of the drift before it.
    const int n = mapState.mapCount;
    const double kept = turn;
    computeMapPoints(lap.traces(), MapSettings{.gain = 1, .antiClockwise = true}, 0);  // with the kept drift
    EXPECT_NEAR(std::fabs(totalTurn() - kept), (n - 3) * kDriftStep, 1e-6);
}

TEST_F(MapCompute, AdjustmentScalesOnlyBetweenTheCursors) {
    const int samples = 200;
    Lap lap = steadyLap(samples, 90, lateralForTurn(samples, 90, 2 * M_PI));
    computeMapPoints(lap.traces(), plain, 0);
    const auto base = mapCalc.mapCurvature;
    struct Case {
        int a, b;
        int lo, hi;  // points scaled: lo < k < hi
    };
    for (const Case c : {Case{0, 50, 0, 0}, Case{50, 50, 0, 0}, Case{120, 40, 40, 120}}) {
        mapCalc.mapCursorA = c.a;
        mapCalc.mapCursorB = c.b;
        computeAdjustedPoints(samples, 1.5);
        for (int k = 0; k < mapState.mapCount; ++k) {
            const double expected = (k > c.lo && k < c.hi) ? base[k] * 1.5 : base[k];
            ASSERT_DOUBLE_EQ(mapCalc.mapCurvatureAdj[k], expected) << c.a << "," << c.b << " k=" << k;
        }
        EXPECT_EQ(mapCalc.mapCurvature, base);
    }
}

TEST_F(MapCompute, AdjustedClosingUsesADriftOfItsOwn) {
    const int samples = 500;
    Lap lap = steadyLap(samples, 90, lateralForTurn(samples, 90, 0.9 * 2 * M_PI));
    computeMapPoints(lap.traces(), MapSettings{.gain = 1, .antiClockwise = true}, 1);
    const double drift = mapCalc.headingDrift;
    const auto closedX = mapState.mapX;
    mapCalc.mapCloseFlag = 1;
    mapCalc.mapCursorA = mapCalc.mapCursorB = 0;
    computeAdjustedPoints(samples, 1.3);
    EXPECT_EQ(mapCalc.headingDrift, drift);
    EXPECT_GT(mapCalc.lastClosingSteps, 0);  // closed again from 0
    const double turn = totalTurn();
    EXPECT_GE(turn, 6.1);
    EXPECT_LE(turn, 6.4);
    EXPECT_NEAR(mapState.mapX[100], closedX[100], 1e-9);  // the same closing from the same start
}

}  // namespace
