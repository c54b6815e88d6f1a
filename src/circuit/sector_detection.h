// Sector detection from a channel: where the lap's trace falls into the lowest quarter of its range, as
// positions along the lap, and the stored map's points that stand for those positions.
#pragma once

#include <array>
#include <vector>

namespace circuit {

constexpr int kMaxDetections = 15;

struct Detections {
    std::array<int, kMaxDetections> positions = {};  // thousandths of the lap's distance; 0 ends the list
    int count = 0;
};

// A detection where the trace falls to 25 % of its lap range or below; it re-arms only once the trace
// rises above 50 %. Detections past the fifteenth are dropped. A flat trace, a lap without samples or
// without distance detect nothing.
Detections detectSectorPositions(const double* trace, const double* lapDist, int lapLength, double traceMax,
                                 double traceMin);

// The map points (of mapX/mapY, n points) where the detections are marked: walking the map, a detection
// goes to the first point whose walked share of the circuit, scaled by the lap's distance over the
// circuit's length and capped at 1000, reaches its position; at most one a point. A position of 0 ends
// the walk. A circuit length of 0 or less marks nothing.
std::vector<int> detectionPoints(const Detections& detections, int n, double circuitLength,
                                 double lapDistance);

}  // namespace circuit
