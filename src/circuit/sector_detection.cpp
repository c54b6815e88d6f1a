/*
 * Finds where a trace falls low along the lap and matches those places to the map's points.
 * detectSectorPositions scales the trace to its range and records a position, in thousandths of
 * the lap's distance, each time the trace drops to 25 % or below. It rearms only once the trace
 * rises above 50 %. detectionPoints walks the polyline in mapX/mapY and gives each detection, in
 * order, the first point whose scaled share reaches it.
 */
#include "circuit/sector_detection.h"

#include <algorithm>
#include <cmath>

#include "circuit/circuit_map.h"

namespace circuit {

namespace {

constexpr double kDetectLevel = 25;  // % of the lap range
constexpr double kRearmLevel = 50;
constexpr double kShareScale = 1000;

}  // namespace

Detections detectSectorPositions(const double* trace, const double* lapDist, int lapLength, double traceMax,
                                 double traceMin) {
    Detections d;
    if (lapLength < 1 || !(traceMax > traceMin)) return d;
    const double total = lapDist[lapLength - 1];
    if (!(total > 0) || !std::isfinite(total)) return d;
    bool armed = false;
    for (int i = 0; i < lapLength; ++i) {
        // With min 0 and max 200, a value of 40 gives 20 % and is detected; the next detection
        // needs a rise above 100 first.
        const double p = (trace[i] - traceMin) * 100 / (traceMax - traceMin);
        if (p <= kDetectLevel && !armed) {
            if (d.count < kMaxDetections) {
                d.positions[d.count++] =
                    static_cast<int>(std::clamp(kShareScale * lapDist[i] / total, 0.0, kShareScale));
            }
            armed = true;
        } else if (p > kRearmLevel && armed) {
            armed = false;
        }
    }
    return d;
}

std::vector<int> detectionPoints(const Detections& detections, int n, double circuitLength,
                                 double lapDistance) {
    std::vector<int> points;
    if (!(circuitLength > 0) || !std::isfinite(lapDistance)) return points;
    double walked = 0;
    int k = 0;
    for (int i = 0; i < n && k < kMaxDetections; ++i) {
        if (i >= 1)
            walked +=
                std::hypot(mapState.mapX[i] - mapState.mapX[i - 1], mapState.mapY[i] - mapState.mapY[i - 1]);
        // The walked share is also scaled by lapDistance / circuitLength: with both at 2000, 500
        // walked gives 250.
        const double share =
            std::min(kShareScale, (kShareScale * walked / circuitLength) * lapDistance / circuitLength);
        const int position = detections.positions[k];
        // A position of 0 or less ends the walk, leaving the detections after it unmatched.
        if (position <= 0) break;
        if (position <= share) {
            points.push_back(i);
            ++k;
        }
    }
    return points;
}

}  // namespace circuit
