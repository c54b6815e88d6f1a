/*
 * Draws the band drag's pair of grab marks and picks the plot that cursor 1 follows. The mark
 * handles are kept in graphState.bandMarkPlot so that the next call can delete the last pair.
 */
#include "graph/band_marks.h"

#include "channels/channel_state.h"
#include "graph/graph_state.h"
#include "graph/palettes.h"
#include "platform/graph.h"
#include "platform/ui.h"
#include "ui/panels/graph_panel.h"

namespace graph {

namespace {

constexpr double kMarkBase = 0.99;  // the mark's base stands at 99 % of the lap's last X
constexpr double kMarkHalfHeight = 1.0;

// An index out of range reads as 0.
double plotValue(int k, int i) {
    const LapArray& y = graphState.plotY[k];
    return i >= 0 && static_cast<std::size_t>(i) < y.size() ? y[static_cast<std::size_t>(i)] : 0.0;
}

int drawMark(double x, double y, int colour) {
    // The base is at 99 % of x and spans y ± 1, with the apex at (x, y), so the triangle points
    // right at the lap end. For x 1000 the base stands at 990.
    const double xs[] = {kMarkBase * x, kMarkBase * x, x};
    const double ys[] = {y - kMarkHalfHeight, y + kMarkHalfHeight, y};
    return platform::plotPolygon(graphState.graphPanel, ui::PANEL_GRAPH, xs, ys, 3, colour, colour);
}

bool anyHighlighted() {
    // Starts at trace 1, so a highlight on trace 0 alone does not count.
    for (int j = 1; j < kTraces; ++j)
        if (graphState.fatFlag[j] > 0) return true;
    return false;
}

}  // namespace

void plotChannelCursorMarks(int k, double x) {
    GraphState& g = graphState;
    // One pair of marks at a time: each refresh takes the last pair away before it draws.
    for (int& plot : g.bandMarkPlot) {
        if (plot > 0) platform::deleteGraphPlot(g.graphPanel, ui::PANEL_GRAPH, plot);
        plot = 0;
    }
    if (k >= 1 && k < kTraces && g.fatFlag[k] == 1 && g.hiddenFlag[k] == 0) {
        const int colour = tableColour(channels::channelState.rowColourCode[k]);
        const int transparent = platform::TRANSPARENT;
        g.bandMarkPlot[0] =
            drawMark(x, plotValue(k, g.chanMinIndex[k]), g.grabAtMax == 1 ? transparent : colour);
        g.bandMarkPlot[1] =
            drawMark(x, plotValue(k, g.chanMaxIndex[k]), g.grabAtMin == 1 ? transparent : colour);
    }
    // With nothing highlighted no band can be dragged, so the drag mode and any grab end here.
    if (!anyHighlighted()) g.stripDragMode = g.bandGrabbed = g.grabAtMin = g.grabAtMax = 0;
}

void pickCursorPlot() {
    GraphState& g = graphState;
    // Handles below 1 mean there is no plot.
    for (int plot : g.tracePlot)
        if (plot >= 1) {
            g.cursorPlot = plot;
            return;
        }
}

}  // namespace graph
