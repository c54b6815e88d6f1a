#include "circuit/map_compute.h"

#include <algorithm>
#include <cmath>

#include "circuit/circuit_map.h"
#include "platform/text.h"

namespace circuit {

MapComputation mapCalc;

namespace {

bool inWindow(double t, int clockwise) {
    return clockwise ? (t >= -kWindowHigh && t <= -kWindowLow) : (t >= kWindowLow && t <= kWindowHigh);
}

// The last step moved the total turn away from the window.
bool movedAway(double t, double previous, int clockwise) {
    if (clockwise)
        return (t < previous && previous < -kWindowHigh) || (t > previous && previous > -kWindowLow);
    return (t < previous && previous < kWindowLow) || (t > previous && previous > kWindowHigh);
}

// Headings and positions of the n points from curvature c with a heading increment per point.
void integrate(const double* c, int n, double drift) {
    auto& s = mapCalc.mapDist;
    auto& h = mapCalc.mapHeading;
    auto& x = mapState.mapX;
    auto& y = mapState.mapY;
    mapCalc.mapRotateOnly = 0;
    x[0] = y[0] = 0;
    for (int k = 1; k < n; ++k) {
        const double step = s[k] - s[k - 1];
        h[k] = h[k - 1] + c[k] * step + drift;
        x[k] = x[k - 1] + step * std::cos(h[k]);
        y[k] = y[k - 1] + step * std::sin(h[k]);
    }
}

// Total turn h[n-2] - h[1] without drift. The drift adds the same increment at every point, so the total
// turn at drift d is this plus (n - 3) d: a closing step needs neither positions nor a new pass.
double baseTurn(const double* c, int n) {
    const auto& s = mapCalc.mapDist;
    double turn = 0;
    for (int k = 2; k <= n - 2; ++k) turn += c[k] * (s[k] - s[k - 1]);
    return turn;
}

// Moves the drift by steps of 0.0001 rad until the total turn lies in the window of the closing direction,
// reversing when a step moved it away; at the step limit the drift keeps its last step while the points
// are those of the drift before it. Then integrates the points.
void closeAndIntegrate(const double* c, int n, double& drift) {
    const int clockwise = mapCalc.mapClockwise;
    const double base = baseTurn(c, n);
    auto totalTurn = [&](double d) { return base + (n - 3) * d; };
    double direction = 1;
    double previous = 0;
    double total = totalTurn(drift);
    double pointsDrift = drift;
    int steps = 0;
    for (;;) {
        if (steps > 0 && movedAway(total, previous, clockwise)) direction = -direction;
        if (inWindow(total, clockwise)) break;
        drift += direction * kDriftStep;
        ++steps;
        if (steps == kClosingLimit) break;
        pointsDrift = drift;
        previous = total;
        total = totalTurn(drift);
    }
    mapCalc.lastClosingSteps = steps;
    integrate(c, n, pointsDrift);
}

// Joins the end towards the start: point k moves by k/n of the gap between point n - 2 and point 0.
void spreadClosure(int n) {
    auto& x = mapState.mapX;
    auto& y = mapState.mapY;
    const double ex = x[0] - x[n - 2];
    const double ey = y[0] - y[n - 2];
    for (int k = 1; k < n; ++k) {
        x[k] += k * ex / n;
        y[k] += k * ey / n;
    }
}

void mirror(int n) {
    if (mapCalc.mapMirror != -1) return;
    for (int k = 1; k < n; ++k) mapState.mapY[k] = -mapState.mapY[k];
}

// Integrates, closing first when asked (a map of fewer than three points has no turn to close).
void place(const double* c, int n, bool close, double& drift) {
    if (close && n >= 3) {
        closeAndIntegrate(c, n, drift);
        spreadClosure(n);
    } else {
        integrate(c, n, drift);
    }
    mirror(n);
}

double curvatureAt(const LapTraces& lap, const MapSettings& settings, int o, double previous) {
    const double v = lap.speed[o];
    const double a = lap.lateral[o];
    if (lap.lateralIsAy)
        return v > 0 ? (a + settings.offset) * kLateralFactor / (settings.gain * v * v) : previous;
    // The offset enters the limit test in degrees but the tangent in radians.
    if (v <= 0 || std::fabs(a + settings.offset) >= kLeanLimit) return previous;
    return std::tan(a * kRoughPi / 180 + settings.offset) * kLeanFactor / (v * v * settings.gain);
}

// Distance and curvature of every point of the thinned lap. The last point may lie past the lap; it only
// counts, so it takes the lap's last sample.
void buildPoints(const LapTraces& lap, const MapSettings& settings) {
    const int length = std::min(lap.length, kMaxLapSamples);
    const int step = thinningStep(length);
    const int n = thinnedPointCount(length);
    const int lastSample = std::max(length - 1, 0);
    for (int k = 0; k < n; ++k) {
        const int o = std::min(k * step, lastSample);
        mapCalc.mapDist[k] = lap.distance[o];
        mapCalc.mapCurvature[k] = curvatureAt(lap, settings, o, k > 0 ? mapCalc.mapCurvature[k - 1] : 0.0);
    }
    mapState.mapCount = n;
}

}  // namespace

int thinningStep(int lapLength) {
    if (lapLength <= kThinStepOneMax) return 1;
    return lapLength <= kThinStepTwoMax ? 2 : 3;
}

int thinnedPointCount(int lapLength) {
    lapLength = std::min(lapLength, kMaxLapSamples);
    if (lapLength < 2) return 1;
    return (lapLength - 2) / thinningStep(lapLength) + 2;
}

bool isLateralAcceleration(std::string_view channelName) {
    return platform::equalsNoCase(platform::padRight(channelName, 5), "Ay   ");
}

void computeMapPoints(const LapTraces& lap, const MapSettings& settings, int close) {
    std::fill(mapState.mapX.begin(), mapState.mapX.end(), 0.0);
    std::fill(mapState.mapY.begin(), mapState.mapY.end(), 0.0);
    mapCalc.mapHeading[0] = settings.rotation;
    mapCalc.mapClockwise = settings.antiClockwise ? 0 : 1;
    mapCalc.mapMirror = 1;
    if (settings.invertAy) {
        mapCalc.mapMirror = -1;
        mapCalc.mapClockwise = 1 - mapCalc.mapClockwise;
    }
    if (mapCalc.mapRotateOnly != 1) buildPoints(lap, settings);
    mapCalc.lastClosingSteps = 0;
    place(mapCalc.mapCurvature.data(), mapState.mapCount, close == 1, mapCalc.headingDrift);
}

void computeAdjustedPoints(int lapLength, double localGain) {
    const int n = thinnedPointCount(lapLength);
    mapState.mapCount = n;
    const int lo = std::min(mapCalc.mapCursorA, mapCalc.mapCursorB);
    const int hi = std::max(mapCalc.mapCursorA, mapCalc.mapCursorB);
    for (int k = 0; k < n; ++k)
        mapCalc.mapCurvatureAdj[k] =
            (lo > 0 && k > lo && k < hi) ? mapCalc.mapCurvature[k] * localGain : mapCalc.mapCurvature[k];
    double drift = 0;
    mapCalc.lastClosingSteps = 0;
    place(mapCalc.mapCurvatureAdj.data(), n, mapCalc.mapCloseFlag == 1, drift);
}

}  // namespace circuit
