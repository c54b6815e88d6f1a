#include "graph/zero_lines.h"

#include <algorithm>

#include "channels/channel_state.h"
#include "graph/conversions.h"
#include "graph/graph_state.h"
#include "graph/trace_values.h"
#include "platform/graph.h"
#include "platform/ui.h"
#include "ui/panels/graph_panel.h"

namespace graph {

namespace {

constexpr int kZeroLineColour = platform::makeColor(77, 77, 77);

// Fills y with trace t's band position of 0 over the lap, deletes the line drawn before and draws the
// new one when asked. A trace whose scale range is empty has no height for 0 and gets no line.
void zeroLine(int t, LapArray& y, int& handle, bool draw) {
    GraphState& g = graphState;
    std::fill(y.begin(), y.end(), 0.0);
    const double lo = g.traceScaleMin[t], hi = g.traceScaleMax[t];
    const channels::StripBand band = channels::channelState.stripBand[t];
    for (int j = 0; j < g.lapSamples; ++j) y[j] = bandPosition(0.0, lo, hi, band.maxPct, band.minPct);
    if (handle > 0) platform::deleteGraphPlot(g.graphPanel, ui::PANEL_GRAPH, handle);
    if (draw && hi != lo)
        handle =
            platform::plotXY(g.graphPanel, ui::PANEL_GRAPH, g.lapX.data(), y.data(), g.lapSamples,
                             platform::PlotStyle::ThinLine, platform::LineStyle::Dashed, kZeroLineColour);
}

}  // namespace

void plotStripZeroLine(int steerChannel) {
    GraphState& g = graphState;
    if (steerChannel <= 0) {
        std::fill(g.zeroLineY.begin(), g.zeroLineY.end(), 0.0);
        return;
    }
    const int t = steerChannel + 3;
    const bool draw = steerChannel <= 8 && traceShown(t);
    zeroLine(std::min(t, kTraces - 1), g.zeroLineY, g.zeroLinePlot, draw);
}

void plotAuxZeroLine1() {
    zeroLine(12, graphState.auxZeroLineY1, graphState.auxZeroLinePlot1, traceShown(12));
}

void plotAuxZeroLine2() {
    zeroLine(13, graphState.auxZeroLineY2, graphState.auxZeroLinePlot2, traceShown(13));
}

}  // namespace graph
