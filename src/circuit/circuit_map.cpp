/*
 * Holds the one shared circuit map state and small readers over it. The point count and sector
 * marks are decoded from the record 0 and record 1 layout of circuitMap, and extents are taken
 * from mapX/mapY or from the header. fitMapAxes stores the square range in mapAxisRange before
 * setting both axes, so later drawing can read it back.
 */
#include "circuit/circuit_map.h"

#include <algorithm>
#include <cmath>

#include "platform/graph.h"

namespace circuit {

CircuitMapState mapState;

bool circuitLoaded() { return mapState.circuitLoaded == 1; }

bool circuitKnown() { return circuitLoaded() || mapState.circuitMapShown == 1; }

int storedPointCount() {
    const double n = mapState.circuitMap[0][0];
    // NaN, a fraction such as 2.5, or a count outside 2..34998 all give 0.
    if (!std::isfinite(n) || n != std::trunc(n) || n < kMinMapPoints || n > kMaxMapPoints) return 0;
    return static_cast<int>(n);
}

double pointMark(int i) { return mapState.circuitMap[i + 1][2]; }

double segmentSector(int i) { return mapState.circuitMap[i][2]; }

std::array<double, 4> squareRange(const Extents& e) {
    double xMin = e.xMin, xMax = e.xMax, yMin = e.yMin, yMax = e.yMax;
    const double dx = xMax - xMin;
    const double dy = yMax - yMin;
    // Example: x 0..100 and y 0..40 give dx 100 and dy 40, so y widens by 30 on each side to
    // -30..70.
    if (dx <= dy) {
        xMin -= (dy - dx) / 2;
        xMax += (dy - dx) / 2;
    } else {
        yMin -= (dx - dy) / 2;
        yMax += (dx - dy) / 2;
    }
    return {xMin, xMax, yMin, yMax};
}

Extents pointExtents(int count) {
    Extents e;
    if (count <= 0) return e;
    const auto& x = mapState.mapX;
    const auto& y = mapState.mapY;
    const auto [xLo, xHi] = std::minmax_element(x.begin(), x.begin() + count);
    const auto [yLo, yHi] = std::minmax_element(y.begin(), y.begin() + count);
    return {*xHi, *xLo, *yHi, *yLo};
}

Extents headerExtents() {
    const Record& r = mapState.circuitMap[0];
    return {r[1], r[2], r[3], r[4]};
}

void fitMapAxes(int panel, int graph, const Extents& e) {
    mapState.mapAxisRange = squareRange(e);
    const auto& r = mapState.mapAxisRange;
    platform::setAxisScalingMode(panel, graph, platform::Axis::X, platform::ScaleMode::Manual,
                                 r[0] - kAxisMargin, r[1] + kAxisMargin);
    platform::setAxisScalingMode(panel, graph, platform::Axis::LeftY, platform::ScaleMode::Manual,
                                 r[2] - kAxisMargin, r[3] + kAxisMargin);
}

}  // namespace circuit
