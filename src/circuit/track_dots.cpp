/*
 * Draws a circuit point as a filled circle, adding kerb dots beside the stored map's segment to
 * the next point.
 */
#include "circuit/track_dots.h"

#include "analysis/track_drawing.h"
#include "circuit/circuit_map.h"
#include "platform/graph.h"

namespace circuit {

void plotTrackDot(int panel, int graph, int i, double x, double y, double d, int colour, int kerbColour) {
    const double h = d / 2;
    platform::plotOval(panel, graph, x - h, y - h, x + h, y + h, colour, colour);
    // The circle is drawn first, so a last or out-of-range point still gets it.
    if (i < 0 || i >= storedPointCount() - 1) return;
    const auto& m = mapState;
    analysis::plotSideDots(panel, graph, m.mapX[i], m.mapY[i], m.mapX[i + 1], m.mapY[i + 1], -(h + 0.5),
                           h + 0.5, d / 3, kerbColour, kerbColour);
}

}  // namespace circuit
