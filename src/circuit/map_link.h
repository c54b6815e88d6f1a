// Between the lap graph and the circuit maps: shares of the circuit's length along the map's polyline,
// shares of the lap's distance along its samples, and the point beside a track segment where a caption
// stands. Pure arithmetic on mapX/mapY and the arrays given; no panel is touched.
#pragma once

#include <cmath>
#include <optional>
#include <vector>

#include "circuit/circuit_map.h"

namespace circuit {

// Length of the segment from point i - 1 to point i. The walks along the track sum thousands of these
// on every cursor move; map coordinates are metres, far from where a plain root could overflow.
inline double segmentLength(int i) {
    const double dx = mapState.mapX[i] - mapState.mapX[i - 1];
    const double dy = mapState.mapY[i] - mapState.mapY[i - 1];
    return std::sqrt(dx * dx + dy * dy);
}

// The running length of the track along the first n points: entry i is the polyline from point 0 to
// point i, summed in order. Kept between calls while the points stay the same, so the cursor's moves
// search it instead of walking the track.
const std::vector<double>& runningTrackLengths(int n);
// The first point 1..n-1 whose running share of `length` (capped at 100) reaches `share`; 0 when none
// does.
int firstPointReaching(double share, int n, double length);

// Length of the polyline from point 0 to point m (0 for m <= 0).
double polylineLength(int m);
// The share (%) of the circuit's length that a map cursor on point `a` stands for: the polyline up to
// point a - 1. None when the circuit has no length.
std::optional<double> mapCursorShare(int a);
// The first sample 0..n-1 whose share of the lap's distance d[n - 1] reaches `share`; -1 when none does,
// or the lap has no distance.
int lapSampleAtShare(double share, const double* d, int n);
// The first point 1..n-1 whose share of the circuit (including its own segment, capped at 100) reaches
// `share`; `fallback` when none does or the circuit has no length.
int mapPointAtShare(double share, int fallback);
// The point after `i` along the track: point 0 follows the last one.
int nextMapPoint(int i);

// The point at distance d beside the segment from (x1, y1) to (x2, y2): right of the direction of travel
// for d > 0, left for d < 0.
double offsetPointX(double x1, double y1, double x2, double y2, double d);
double offsetPointY(double x1, double y1, double x2, double y2, double d);

}  // namespace circuit
