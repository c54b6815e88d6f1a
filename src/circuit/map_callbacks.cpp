/*
 * Turns a click on a map graph into a position on the lap and moves everything to it.
 * mapCursorSample reads the map's cursor 1 into mapCalc.mapCursorA and turns its share of the
 * circuit into a lap sample. followGraphCursorTo puts the graph's cursor on that sample and lets
 * the readouts and replay follow. keepClickedPoint then puts the clicked map's cursor back on the
 * point the user released it on. Each handler reads mapCursorA into a local before following,
 * because keepClickedPoint must restore that point after the other cursors have moved. The
 * handlers share mapCalc, mapState, panelState and graph::graphState, and the platform finds them
 * by the names registerMapCallbacks gives.
 */
#include "circuit/map_callbacks.h"

#include "circuit/channel_map_view.h"
#include "circuit/circuit_map.h"
#include "circuit/circuit_panel.h"
#include "circuit/map_link.h"
#include "circuit/panel_controls.h"
#include "circuit/sector_marking.h"
#include "circuit/gps_track_save.h"
#include "circuit/track_view.h"
#include "core/compare_state.h"
#include "graph/band_marks.h"
#include "graph/cursor_follow.h"
#include "graph/channel_table.h"
#include "graph/cursor_line.h"
#include "graph/graph_state.h"
#include "laps/same_run_compare.h"
#include "platform/graph.h"
#include "platform/ui.h"
#include "replay/video_replay.h"
#include "ui/panels/circuit_map.h"
#include "ui/panels/circuit_mapping.h"
#include "ui/panels/graph_panel.h"

namespace circuit {

using platform::EVENT_COMMIT;
using platform::EVENT_LEFT_DOUBLE_CLICK;
using platform::EVENT_RIGHT_DOUBLE_CLICK;

namespace {

// drawCursorLine gets the previous plot handle and returns the new one, which is stored back so
// the next redraw replaces the line instead of adding another.
void redrawCursorLine() {
    graph::GraphState& g = graph::graphState;
    g.cursorLinePlot = graph::drawCursorLine(g.graphPanel, ui::PANEL_GRAPH, g.cursorX, g.cursorLinePlot);
}

int shownLap() { return graph::lapLength(graph::graphState.curLap); }

// A local-gain change on the Circuit Mapping map is held or dropped at the first release after it that
// moved a map cursor.
void askPendingGain(int panel, int control) {
    // Cursor 2 is read only while it is enabled; otherwise mapCursorB keeps its last value, so a
    // disabled cursor never counts as a move.
    int plot = 0, enabled = 0;
    platform::getGraphCursorIndex(panel, control, 1, plot, mapCalc.mapCursorA);
    platform::getCursorAttr(panel, control, 2, platform::CursorAttr::Enabled, enabled);
    if (enabled) platform::getGraphCursorIndex(panel, control, 2, plot, mapCalc.mapCursorB);
    // Only a release that moved a cursor counts. gainChanged is added to the pending count, so
    // when no gain change is pending there is no prompt.
    if (mapCalc.mapCursorA != mapState.mapCursorPrevA || mapCalc.mapCursorB != mapState.mapCursorPrevB) {
        panelState.adjustPendingCount += panelState.gainChanged;
        if (panelState.adjustPendingCount >= 1) {
            if (circuitConfirm("MESSAGE", "HOLD CHANGE ?", "MESSAGGIO", "SALVARE LE MODIFICHE ?")) {
                copyAdjustedCurvature();
                setSliderValue(ui::PANEL_8_CINVC, 1.0);
            }
            // Both counters are cleared and adjustKept is set whatever the answer, so each gain
            // change is asked about once. On yes, the local-gain slider goes back to 1.0.
            panelState.adjustPendingCount = panelState.gainChanged = 0;
            panelState.adjustKept = 1;
        }
    }
    // The current positions become the reference for the next release, whether or not this release
    // moved them.
    mapState.mapCursorPrevA = mapCalc.mapCursorA;
    mapState.mapCursorPrevB = mapCalc.mapCursorB;
}

// The lap and distances the circuit view links to, by the comparison in force.
const double* linkedDistances(int& n) {
    // In an overlay, n is the reference lap's length. The distances are lapX on a distance axis,
    // chanVal[0] for two runs, or refPair[0] for one run. Without an overlay the shown lap's
    // lapDist is used.
    const graph::GraphState& g = graph::graphState;
    if (core::compare.overlayActive == 1) {
        n = graph::lapLength(g.refLap);
        if (g.xAxisDistance == 1) return g.lapX.data();
        return core::compare.twoRunCompare == 1 ? g.chanVal[0].data() : laps::sameRun.refPair[0].data();
    }
    n = shownLap();
    return g.lapDist.data();
}

// In a comparison the compared lap is read at the shown lap's sample offset: handed to the readouts that
// follow.
void handOverComparedSample(int offset) {
    graph::GraphState& g = graph::graphState;
    if (core::compare.overlayActive != 1) return;
    g.mapReadoutIndex2 = offset;
    g.mapReadoutPending = 1;
}

// The compared lap's map point: at its own share of its distance at the same sample offset.
int comparedPoint(int a) {
    // Outside an overlay, on a distance axis, or with an index out of range or a non-positive
    // total distance, the shown lap's point a is returned. Example: d2[idx] = 500 and d2[m - 1] =
    // 2000 give a share of 25%.
    const graph::GraphState& g = graph::graphState;
    const auto& cmp = core::compare;
    if (cmp.overlayActive != 1 || g.xAxisDistance == 1) return a;
    const bool twoRuns = cmp.twoRunCompare == 1;
    const int m = graph::lapLength(g.curLap2, twoRuns);
    const double* d2 = twoRuns ? g.lapDist2.data() : graph::compareValues.refTrace[0].data();
    const int idx = g.mapReadoutIndex2;
    if (m < 1 || idx < 0 || idx >= m || !(d2[m - 1] > 0)) return a;
    return mapPointAtShare(100.0 * d2[idx] / d2[m - 1], a);
}

}  // namespace

// When mapCursorShare yields no share, -1 is returned and the callers move nothing.
int mapCursorSample(int panel, int graph, int& trackPlot, const double* d, int n) {
    platform::getGraphCursorIndex(panel, graph, 1, trackPlot, mapCalc.mapCursorA);
    const auto share = mapCursorShare(mapCalc.mapCursorA);
    return share ? lapSampleAtShare(*share, d, n) : -1;
}

void putGraphCursorOn(int k) {
    graph::GraphState& g = graph::graphState;
    // The cursor plot is picked before the cursor is set, so cursor 1 attaches to the current
    // plot. k must be a valid index into lapX.
    graph::pickCursorPlot();
    platform::setGraphCursorIndex(g.graphPanel, ui::PANEL_GRAPH, 1, g.cursorPlot, k);
    g.cursorX = g.lapX[k];
    // The cursor's sample, which the views that follow the cursor read, with the readouts.
    g.cursorIndex = g.readoutIndex = k;
}

// The map the user clicked keeps its cursor on the point clicked, which its double clicks mark: the other maps
// stand on the sample's point.
void keepClickedPoint(int panel, int graph, int trackPlot, int a) {
    mapCalc.mapCursorA = a;
    setMapCursorPoint(panel, graph, 1, trackPlot, a);
}

void followGraphCursorTo(int k, const char* videoState) {
    putGraphCursorOn(k);
    // While a comparison waits for its second lap nothing follows the cursor but its line and the readouts.
    if (!graph::syncCursor()) {
        redrawCursorLine();
        graph::refreshCursorReadouts();
    }
    replay::holdAtCursor(videoState);
}

// The cursor is first set by index on the track plot. Only if that fails is it placed by
// coordinates, and only when a lies within kMaxRecords.
void setMapCursorPoint(int panel, int graph, int cursor, int trackPlot, int a) {
    if (platform::setGraphCursorIndex(panel, graph, cursor, trackPlot, a) >= 0) return;
    if (a >= 0 && a < kMaxRecords) platform::setGraphCursor(panel, graph, cursor, mapState.mapX[a], mapState.mapY[a]);
}

int UpdateCircMarker(int panel, int control, int event, void*, int, int) {
    if (event == EVENT_LEFT_DOUBLE_CLICK) {
        // A sector is marked only while the Circuit Mapping map is shown and sector marking is on.
        if (mapState.circuitMapShown == 1 && panelState.sectorMarkMode == 1) markSectorClick(mapCalc.mapCursorA);
        return 0;
    }
    if (event == EVENT_RIGHT_DOUBLE_CLICK) {
        if (mapState.circuitMapShown == 1) moveFinishLine(mapState.circuitFilePath, false);
        return 0;
    }
    if (event != EVENT_COMMIT) return 0;
    // The pending gain change is settled before the graph's cursor moves.
    askPendingGain(panel, control);
    const int k = mapCursorSample(panel, control, mapState.mapTrackPlot, graph::graphState.lapDist.data(), shownLap());
    // No sample means a circuit or lap without length; the release changes nothing.
    if (k < 0) return 0;
    const int a = mapCalc.mapCursorA;
    followGraphCursorTo(k, "PAUSED");
    keepClickedPoint(panel, control, mapState.mapTrackPlot, a);
    return 0;
}

int UpdateCircMarker2(int panel, int control, int event, void*, int, int) {
    // The floating map holds the run's circuit alone, so it ignores every event until one is
    // loaded.
    if (mapState.circuitLoaded != 1) return 0;
    if (event == EVENT_RIGHT_DOUBLE_CLICK) {
        moveFinishLine(runCircuitPath(), true);
        return 0;
    }
    if (event != EVENT_COMMIT) return 0;
    const int k = mapCursorSample(panel, control, mapState.cmapTrackPlot, graph::graphState.lapDist.data(), shownLap());
    if (k < 0) return 0;
    const int a = mapCalc.mapCursorA;
    followGraphCursorTo(k, "PAUSED");
    keepClickedPoint(panel, control, mapState.cmapTrackPlot, a);
    return 0;
}

int UpdateCircgMarker(int panel, int control, int event, void*, int, int) {
    if (event != EVENT_COMMIT) return 0;
    int n = 0;
    const double* d = linkedDistances(n);
    // The circuit view's track plot is not stored, so the plot comes back from reading its cursor.
    int plot = 0;
    const int k = mapCursorSample(panel, control, plot, d, n);
    const int a = mapCalc.mapCursorA;
    // Without a sample, the compared readout keeps the current readout index and only the readouts
    // refresh.
    handOverComparedSample(k >= 0 ? k : graph::graphState.readoutIndex);
    if (k >= 0) {
        followGraphCursorTo(k, "PAUSED");
        keepClickedPoint(panel, control, plot, a);
    } else {
        graph::refreshCursorReadouts();
    }
    // The captions show the shown lap's point a and the compared lap's own point.
    showMapValues(graph::graphState.readoutIndex, graph::graphState.mapReadoutIndex2, a, comparedPoint(a));
    return 0;
}

int mmap(int panel, int event, void*, int, int) {
    if (event != platform::EVENT_PANEL_MOVED) return 0;
    auto& g = mapState.cmapGeometry;
    // The floating panel's left, top, width and height are kept in cmapGeometry[0..3] on every
    // move.
    platform::getPanelAttr(panel, platform::PanelAttr::Left, g[0]);
    platform::getPanelAttr(panel, platform::PanelAttr::Top, g[1]);
    platform::getPanelAttr(panel, platform::PanelAttr::Width, g[2]);
    platform::getPanelAttr(panel, platform::PanelAttr::Height, g[3]);
    return 0;
}

void registerMapCallbacks() {
    // Each string is the name under which the platform looks up the callback.
    platform::registerCallback("UpdateCircMarker", UpdateCircMarker);
    platform::registerCallback("UpdateCircMarker2", UpdateCircMarker2);
    platform::registerCallback("UpdateCircgMarker", UpdateCircgMarker);
    platform::registerCallback("UpdateCircsMarker", UpdateCircsMarker);
    platform::registerCallback("savegpsc", savegpsc);
    platform::registerPanelCallback("mmap", mmap);
}

}  // namespace circuit
