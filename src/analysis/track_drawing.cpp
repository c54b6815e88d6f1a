#include "analysis/track_drawing.h"

#include <cmath>

#include "platform/graph.h"

namespace analysis {

namespace {

void sideDot(int panel, int graph, double x, double y, double a, double offset, double size, int colour) {
    const double cx = x + offset * std::sin(a), cy = y - offset * std::cos(a), h = size / 2;
    platform::plotOval(panel, graph, cx - h, cy - h, cx + h, cy + h, colour, colour);
}

}  // namespace

void plotSideDots(int panel, int graph, double x1, double y1, double x2, double y2, double o1, double o2,
                  double size, int c1, int c2) {
    const double a = std::atan2(y2 - y1, x2 - x1);
    sideDot(panel, graph, x1, y1, a, o1, size, c1);
    if (o2 > 0.0) sideDot(panel, graph, x1, y1, a, o2, size, c2);
}

int plotTrackMarker(int panel, int graph, double x1, double y1, double x2, double y2, double w, int outline,
                    int fill) {
    const double a = std::atan2(y2 - y1, x2 - x1), h = w / 2, s = h * std::sin(a), c = h * std::cos(a);
    const double x[4] = {x1 + s, x1 - s, x2 - s, x2 + s};
    const double y[4] = {y1 - c, y1 + c, y2 + c, y2 - c};
    return platform::plotPolygon(panel, graph, x, y, 4, outline, fill);
}

}  // namespace analysis
