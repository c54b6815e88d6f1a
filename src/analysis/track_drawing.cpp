/*
 * Draws the circuit map's road, edge dots and cross-track bars as plots on a graph. Each piece is
 * placed from the direction of a segment between two map points, and the two bar functions return
 * the platform's plot handle.
 */
#include "analysis/track_drawing.h"

#include <algorithm>
#include <cmath>

#include "circuit/circuit_map.h"
#include "platform/graph.h"

namespace analysis {

namespace {

constexpr int kBarSteps = 4;  // a bar runs along this many point steps

// The direction of travel from (x1, y1) to (x2, y2) as its sine and cosine; straight along +x when the
// segment has no length.
void direction(double x1, double y1, double x2, double y2, double& sinA, double& cosA) {
    const double dx = x2 - x1, dy = y2 - y1, len = std::sqrt(dx * dx + dy * dy);
    // A zero or NaN length keeps the +x direction rather than dividing by it.
    if (!(len > 0.0)) {
        sinA = 0.0;
        cosA = 1.0;
        return;
    }
    sinA = dy / len;
    cosA = dx / len;
}

void dot(int panel, int graph, double cx, double cy, double size, int colour) {
    const double h = size / 2;
    platform::plotOval(panel, graph, cx - h, cy - h, cx + h, cy + h, colour, colour);
}

void sideDots(int panel, int graph, double x1, double y1, double sinA, double cosA, double o1, double o2,
              double size, int c1, int c2) {
    // The offset runs at right angles to travel: along +x (sin 0, cos 1), an offset o lands at
    // (x1, y1 - o).
    dot(panel, graph, x1 + o1 * sinA, y1 - o1 * cosA, size, c1);
    if (o2 > 0.0) dot(panel, graph, x1 + o2 * sinA, y1 - o2 * cosA, size, c2);
}

}  // namespace

void drawTrackBase(int panel, int graph, double s, int dotColour, int sideColour) {
    const auto& m = circuit::mapState;
    const int n = circuit::storedPointCount();
    const double side = s / 2 + 1;
    // Starts at point 1, and only points with a following point get side dots, so the last point
    // gets none. With s = 6 the edge dots are 2 wide, at -4 and +4.
    for (int i = 1; i < n; ++i) {
        dot(panel, graph, m.mapX[i], m.mapY[i], s, dotColour);
        if (i < n - 1)
            plotSideDots(panel, graph, m.mapX[i], m.mapY[i], m.mapX[i + 1], m.mapY[i + 1], -side, side, s / 3,
                         sideColour, sideColour);
    }
}

void plotSideDots(int panel, int graph, double x1, double y1, double x2, double y2, double o1, double o2,
                  double size, int c1, int c2) {
    double sinA = 0, cosA = 1;
    direction(x1, y1, x2, y2, sinA, cosA);
    sideDots(panel, graph, x1, y1, sinA, cosA, o1, o2, size, c1, c2);
}

int plotTrackMarker(int panel, int graph, double x1, double y1, double x2, double y2, double w, int outline,
                    int fill) {
    double sinA = 0, cosA = 1;
    direction(x1, y1, x2, y2, sinA, cosA);
    // Half the width across the segment: w = 10 along +x puts the corners 5 either side of each
    // end.
    const double s = w / 2 * sinA, c = w / 2 * cosA;
    const double x[4] = {x1 + s, x1 - s, x2 - s, x2 + s};
    const double y[4] = {y1 - c, y1 + c, y2 + c, y2 - c};
    return platform::plotPolygon(panel, graph, x, y, 4, outline, fill);
}

int plotTrackBar(int panel, int graph, int start, double w, int outline, int fill) {
    const auto& m = circuit::mapState;
    // With 100 points, start 97 ends at 99, and start 99 gives no bar.
    const int end = std::min(start + kBarSteps, circuit::storedPointCount() - 1);
    if (start < 0 || end <= start) return 0;
    return plotTrackMarker(panel, graph, m.mapX[start], m.mapY[start], m.mapX[end], m.mapY[end], w, outline,
                           fill);
}

}  // namespace analysis
