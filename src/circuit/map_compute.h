// A circuit map computed from one lap: curvature from speed and lateral acceleration (or lean angle),
// heading and position integrated along the distance, optionally bent by a heading drift until the total
// turn is one full turn, the closure gap spread over the points, and the map mirrored. Pure arithmetic
// on the lap's traces; the Circuit Mapping panel reads the settings and draws the result.
#pragma once

#include <array>
#include <string_view>

namespace circuit {

constexpr int kMaxLapSamples = 35000;
constexpr int kThinStepOneMax = 1500;  // samples: every sample a point up to here
constexpr int kThinStepTwoMax = 3000;  // every second sample up to here, every third above
constexpr double kLateralFactor = 190.512;
constexpr double kLeanFactor = -127.008;  // -(9.8 x 12.96)
constexpr double kRoughPi = 3.14;         // degrees to radians: x 3.14 / 180
constexpr double kLeanLimit = 90;         // degrees: no curvature at or beyond
constexpr double kWindowLow = 6.1;        // rad: an anticlockwise closing stops in [6.1, 6.4]
constexpr double kWindowHigh = 6.4;
constexpr double kDriftStep = 0.0001;  // rad per point, one closing step
constexpr int kClosingLimit = 1000;
constexpr double kDefaultGain = 1.0044692737430168;

// The shown lap by sample offset 0 .. length - 1.
struct LapTraces {
    const double* distance = nullptr;  // cumulative lap distance (m)
    const double* speed = nullptr;     // km/h
    const double* lateral = nullptr;   // lateral acceleration, or lean angle (degrees) when !lateralIsAy
    int length = 0;
    bool lateralIsAy = true;
};

// The panel's settings of a full computation.
struct MapSettings {
    double offset = 0;  // added to the lateral acceleration, or to the lean angle
    double gain = kDefaultGain;
    double rotation = 0;  // rad
    bool invertAy = false;
    bool antiClockwise = false;
};

struct MapComputation {
    std::array<double, kMaxLapSamples> mapDist = {};
    std::array<double, kMaxLapSamples> mapCurvature = {};
    std::array<double, kMaxLapSamples> mapCurvatureAdj = {};
    std::array<double, kMaxLapSamples> mapHeading = {};  // element 0: the rotation
    double headingDrift = 0;  // kept from one closing to the next; only App resets it
    int mapClockwise = 0;
    int mapMirror = 1;
    int mapCloseFlag = 0;
    int mapRotateOnly = 0;
    int mapCursorA = 0;
    int mapCursorB = 0;
    int lastClosingSteps = 0;  // steps the last closing took (kClosingLimit when it gave up)
};

extern MapComputation mapCalc;

int thinningStep(int lapLength);
// Points of a lap of `lapLength` samples; the last one only counts and is never drawn or saved.
int thinnedPointCount(int lapLength);
// Trace 13 is lateral acceleration when its name is "Ay" (5 characters, blank padded, any case).
bool isLateralAcceleration(std::string_view channelName);

// The full computation into mapX, mapY and mapCount: close 1 closes the map, 0 leaves it open.
void computeMapPoints(const LapTraces& lap, const MapSettings& settings, int close);
// The manual adjustment: the curvature between the two map cursors scaled by localGain, integrated with a
// drift of its own from 0, closed when mapCloseFlag is 1. mapHeading[0] is the rotation in force.
void computeAdjustedPoints(int lapLength, double localGain);

}  // namespace circuit
