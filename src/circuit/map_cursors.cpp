#include "analysis/analysis_state.h"
#include "circuit/map_cursors.h"

#include <cmath>

#include "circuit/channel_map_view.h"
#include "circuit/circuit_map.h"
#include "circuit/circuit_panel.h"
#include "circuit/map_callbacks.h"
#include "circuit/map_compute.h"
#include "circuit/map_link.h"
#include "circuit/track_view.h"
#include "core/compare_state.h"
#include "graph/channel_table.h"
#include "graph/cursor_follow.h"
#include "graph/graph_state.h"
#include "laps/same_run_compare.h"
#include "platform/graph.h"
#include "platform/ui.h"
#include "ui/panels/circuit_map.h"
#include "ui/panels/circuit_mapping.h"
#include "ui/panels/graph_panel.h"

namespace circuit {

namespace {

constexpr int kChannelMapView = 2;
constexpr int kSlipView = 3;
constexpr int kVideoView = 5;
constexpr double kDiskRadius = 4.0;

// The share (%) of sample i in a lap of n samples of distance or X `d`; NaN when the lap has no distance.
double share(const std::vector<double>& d, int i, int n) {
    if (n < 1 || n > static_cast<int>(d.size()) || i < 0 || i >= n || !(d[n - 1] > 0)) return std::nan("");
    return 100.0 * d[i] / d[n - 1];
}

struct Shares {
    double a = std::nan("");
    double b = std::nan("");
};

Shares lapShares() {
    const graph::GraphState& g = graph::graphState;
    const auto& cmp = core::compare;
    Shares s;
    const bool distance = g.xAxisDistance == 1;
    if (cmp.overlayActive != 1) {
        const int l = graph::lapLength(g.curLap);
        s.a = share(distance ? g.lapX : g.chanVal[0], g.cursorIndex, l);
        return s;
    }
    const int r = graph::lapLength(g.refLap);
    if (cmp.twoRunCompare == 1) {
        s.a = share(distance ? g.lapX : g.chanVal[0], g.cursorIndex, r);
        const int k2 = graph::lapLength(g.curLap2, true);
        s.b = share(distance ? g.lapX2 : g.lapDist2, g.cursorIndex2, k2);
    } else if (cmp.compareStage > 0) {
        // The same run's two laps: the reference's distances kept by the comparison, the compared lap's
        // in its own traces.
        const int k = graph::lapLength(g.curLap2);
        s.a = share(distance ? g.lapX : laps::sameRun.refPair[0], g.cursorIndex, r);
        s.b = share(distance ? g.lapXRef : graph::compareValues.refTrace[0], g.cursorIndex2, k);
    }
    return s;
}

struct MapPoints {
    int a = 0;  // the shown lap's
    int b = 0;  // the compared lap's, 0 without an overlay
};

// The map points of the samples under the graph's cursor, false when the circuit has no length or the lap
// no distance: each is the first point whose share of the track reaches the lap's.
bool cursorPoints(MapPoints& out) {
    const int n = storedPointCount();
    const double length = mapState.circuitLength;
    if (!(length > 0) || n < 1) return false;
    const Shares s = lapShares();
    if (std::isnan(s.a)) return false;
    out.a = firstPointReaching(s.a, n, length);
    out.b = core::compare.overlayActive == 1 && !std::isnan(s.b) ? firstPointReaching(s.b, n, length) : 0;
    return true;
}

bool mappingShown() {
    return mapState.circuitMapShown == 1 && platform::panelExists(panelState.circuitPanel);
}

// The views draw the map Circuit Mapping shows, or else the run's: their cursors follow either.
bool viewsHaveMap() { return mappingShown() || circuitLoaded(); }

void moveViewCursor(MapPoints at) {
    graph::GraphState& g = graph::graphState;
    const int p = g.graphPanel;
    const int a = at.a;
    const double ax = mapState.mapX[a], ay = mapState.mapY[a];
    switch (analysis::viewState.analysisMode) {
        case kChannelMapView:
            platform::setGraphCursor(p, ui::PANEL_CRC, 1, ax, ay);
            showMapValues(g.cursorIndex, g.cursorIndex2, a, at.b);
            break;
        case kSlipView:
            setMapCursorPoint(p, ui::PANEL_SLIP, 1, mapState.mapTrackPlot, a);
            platform::deleteGraphPlot(p, ui::PANEL_SLIP, mapState.slipCursorCircle);
            mapState.slipCursorCircle = platform::plotOval(p, ui::PANEL_SLIP, ax - kDiskRadius, ay - kDiskRadius,
                                                           ax + kDiskRadius, ay + kDiskRadius, 0x000000, 0xFF0000);
            break;
        case kVideoView:
            markVideoPosition(a, g.cursorIndex);
            break;
        default:
            break;
    }
}

}  // namespace

int cursorMapPoint() {
    MapPoints at;
    return cursorPoints(at) ? at.a : -1;
}

void moveMapCursors() {
    // A circuit without length places no cursor: the maps keep theirs.
    MapPoints at;
    if (!cursorPoints(at)) return;
    mapCalc.mapCursorA = at.a;
    mapCalc.mapCursorB = at.b;
    const bool mapping = mappingShown();
    if (mapping)
        setMapCursorPoint(panelState.circuitPanel, ui::PANEL_8_GRAPH_CRC, 1, mapState.mapTrackPlot, at.a);
    if (!viewsHaveMap()) return;
    moveViewCursor(at);
    // The floating map holds the run's circuit alone.
    if (!circuitLoaded()) return;
    setMapCursorPoint(mapState.cmapPanel, ui::CMAP_GCIRC, 1, mapState.cmapTrackPlot, at.a);
    if (core::compare.overlayActive == 1)
        setMapCursorPoint(mapState.cmapPanel, ui::CMAP_GCIRC, 2, mapState.cmapTrackPlot, at.b);
}

void showViewCursor() {
    MapPoints at;
    if (viewsHaveMap() && cursorPoints(at)) moveViewCursor(at);
}

}  // namespace circuit
