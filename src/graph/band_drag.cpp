/*
 * Drags the highlighted trace's strip band from the lap's right end. A grab starts within 1 of the
 * trace's lowest or highest plotted value past 99 % of the lap's last X. It lasts across calls in
 * graphState's grab flags until the cursor drops below 98 % or the highlight goes.
 */
#include "graph/band_drag.h"

#include <algorithm>

#include "channels/channel_state.h"
#include "core/compare_state.h"
#include "graph/cursor_follow.h"
#include "graph/graph_state.h"
#include "graph/lap_plot.h"

namespace graph {

namespace {

constexpr int kBandTopLimit = 200;
constexpr int kBandBottomLimit = -100;

void release() {
    GraphState& g = graphState;
    g.bandGrabbed = g.grabAtMin = g.grabAtMax = 0;
}

}  // namespace

void dragStripLimits(int k) {
    GraphState& g = graphState;
    if (k < 1 || k > 16) return;
    // A replot would take the compared lap off the graph: the bands move only on a lap shown alone.
    if (core::compare.overlayActive != 0) return;
    const int n = lapLength(g.curLap);
    if (n < 1) return;
    const double lo = g.plotY[k][g.chanMinIndex[k]], hi = g.plotY[k][g.chanMaxIndex[k]];
    const bool highlighted = g.fatFlag[k] == 1;
    channels::StripBand& band = channels::channelState.stripBand[k];
    int top = band.maxPct, bottom = band.minPct;
    const double end = g.lapX[n - 1];
    const bool atRightEnd = g.cursorX >= 0.99 * end;
    // The gap between the 99 % grab and the 98 % release keeps a small wobble at the end from
    // dropping the grab.
    if (atRightEnd && lo - 1.0 < g.cursorY && g.cursorY <= lo + 1.0 && g.bandGrabbed == 0 && highlighted) {
        g.bandGrabbed = 1;
        g.grabAtMin = 1;
    } else if (atRightEnd && hi - 1.0 < g.cursorY && g.cursorY <= hi + 1.0 && g.bandGrabbed == 0 &&
               highlighted) {
        g.bandGrabbed = 1;
        g.grabAtMax = 1;
    }
    if (g.cursorX < 0.98 * end || !highlighted) release();
    if (g.bandGrabbed == 0) return;

    if (g.grabAtMin == 1) {
        const int span = top - bottom;
        // The band moves whole. Top 100, bottom 0, lowest point 20 and cursor 30 give bottom 10
        // and top 110.
        bottom = static_cast<int>(g.cursorY - (lo - bottom));
        top = bottom + span;
    } else {
        // Only the top moves, keeping its distance above the highest point. Top 100, highest point
        // 80 and cursor 90 give 110.
        top = static_cast<int>(g.cursorY + (top - hi));
    }
    // Clamped after the span is kept, so at a limit the band narrows.
    top = std::min(top, kBandTopLimit);
    bottom = std::max(bottom, kBandBottomLimit);
    band = {top, bottom};
    // Traces 13 and 14 keep their second band as it was.
    if (k != 13 && k != 14) channels::channelState.stripBand2[k] = {top, bottom};
    g.traceDragged = k;
    plotLapTraces(0);
}

}  // namespace graph
