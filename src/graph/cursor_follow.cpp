#include "graph/cursor_follow.h"

#include <algorithm>
#include <cmath>

#include "analysis/analysis_state.h"
#include "analysis/analysis_views.h"
#include "circuit/circuit_map.h"
#include "circuit/map_cursors.h"
#include "core/compare_state.h"
#include "core/run.h"
#include "graph/band_drag.h"
#include "graph/band_marks.h"
#include "graph/channel_table.h"
#include "graph/cursor_line.h"
#include "graph/graph_state.h"
#include "graph/lap_x_axis.h"
#include "laps/delta_tool.h"
#include "laps/lap_state.h"
#include "platform/graph.h"
#include "platform/ui.h"
#include "replay/video_replay.h"
#include "ui/panels/graph_panel.h"

namespace graph {

namespace {

constexpr double kScrollCursorY = 50.0;
constexpr int kDeltaBandColour = 0xFF3300;
constexpr int kChannelMapView = 2;  // the analysis view of the circuit coloured by a channel

double baseRate() { return core::run1.baseRate > 0 ? core::run1.baseRate : std::max(core::sampleRate, 1); }
// Run 2's own rate, where its samples lie in time (run 1's while run 2 has none).
double run2Rate() { return core::run2.baseRate > 0 ? core::run2.baseRate : baseRate(); }

// Where the search of a lap of this rate starts for the cursor: its X taken as a first guess of the offset.
int walkStart(double rate) {
    const GraphState& g = graphState;
    const double start = g.xAxisDistance == 0 ? g.cursorX * rate : g.cursorX;
    return static_cast<int>(std::min(std::trunc(start), double(kLapCapacity - 1)));
}

int highlightedTrace() {
    int k = 0;
    for (int j = 1; j < kTraces; ++j) k += j * (graphState.fatFlag[j] > 0 ? 1 : 0);
    return k;
}

void centreCursor() {
    GraphState& g = graphState;
    const double x = (g.zoomXmin + g.zoomXmax) / 2;
    platform::setGraphCursor(g.graphPanel, ui::PANEL_GRAPH, 1, x, kScrollCursorY);
    g.cursorLinePlot = drawCursorLine(g.graphPanel, ui::PANEL_GRAPH, x, g.cursorLinePlot);
}

void setZoomWindow() {
    GraphState& g = graphState;
    platform::setAxisScalingMode(g.graphPanel, ui::PANEL_GRAPH, platform::Axis::X,
                                 platform::ScaleMode::Manual, g.zoomXmin, g.zoomXmax);
}

// A zoomed window pages by half its width when the cursor reaches one of its edges.
void autoScroll() {
    GraphState& g = graphState;
    const double h = (g.zoomXmax - g.zoomXmin) / 2, margin = 5.0 / baseRate();
    if (g.cursorX >= g.zoomXmax - margin) {
        g.zoomXmin += h;
        g.zoomXmax += h;
        if (g.zoomXmax >= g.lapXmax) {
            g.zoomXmax = g.lapXmax;
            g.zoomXmin -= h;
        }
        if (g.zoomXmax <= g.lapXmax && g.zoomXmin < g.zoomXmax) setZoomWindow();
        if (g.cursorX < g.lapXmax) centreCursor();
    }
    if (g.cursorX <= g.zoomXmin + margin) {
        g.zoomXmin -= h;
        g.zoomXmax -= h;
        if (g.zoomXmin < g.lapXmin) {
            g.zoomXmin = g.lapXmin;
            g.zoomXmax += h;
        }
        if (g.zoomXmin >= g.lapXmin && g.zoomXmin < g.zoomXmax) setZoomWindow();
        if (g.cursorX > g.lapXmin) centreCursor();
    }
}

// The delta tool's band from its reference to the cursor, replaced at every move, and its reading there.
void refreshDeltaBand() {
    GraphState& g = graphState;
    auto& d = laps::delta;
    const auto& cmp = core::compare;
    if (d.deltaBandPlot > 0) platform::deleteGraphPlot(g.graphPanel, ui::PANEL_GRAPH, d.deltaBandPlot);
    d.deltaBandPlot =
        platform::plotRectangle(g.graphPanel, ui::PANEL_GRAPH, d.deltaRefCursorX, g.cursorY - 1.0, g.cursorX,
                                g.cursorY + 1.0, kDeltaBandColour, kDeltaBandColour);
    laps::Get_Delta(cmp.overlayActive, cmp.twoRunCompare);
    g.deltaX = d.deltaCurX - (cmp.overlayActive == 1 ? d.deltaRefXCmp : d.deltaRefX);
}

// Where sample k of a lap of n samples is drawn: a two-run overlay draws run 1 moved by its shift and
// flattened against the lap's ends.
double drawnX(const double* x, int n, int k, double shift) {
    return shift == 0.0 ? x[k] : std::clamp(x[k] + shift, 0.0, x[n - 1]);
}

// A cursor within rounding of a sample's X stands on it (a click is never that close to a sample: pixels
// lie far wider apart).
bool standsOn(double sampleX, double cursorX) {
    return std::abs(sampleX - cursorX) <= 1e-9 * std::max(1.0, std::abs(cursorX));
}

// Cursor 1 put on sample i of the shown lap, so that the X readout, the cursor line and the values read one
// sample. A cursor beyond either end of the lap as drawn stays where the user left it: the compared lap may
// go on there. True when the cursor moved.
bool snapCursorTo(int i, int n, double shift) {
    GraphState& g = graphState;
    if (n < 1 || i < 0 || i >= n) return false;
    const double* x = g.lapX.data();
    if (g.cursorX < drawnX(x, n, 0, shift) || g.cursorX > drawnX(x, n, n - 1, shift)) return false;
    const double snapped = drawnX(x, n, i, shift);
    if (snapped == g.cursorX) return false;
    g.cursorX = snapped;
    platform::setGraphCursor(g.graphPanel, ui::PANEL_GRAPH, 1, g.cursorX, g.cursorY);
    return true;
}

// The walks' start: the cursor's X as a first guess of the offset in each lap.
void startIndexes() {
    GraphState& g = graphState;
    g.cursorIndex = g.cursorIndex2 = walkStart(baseRate());
    // Run 2's samples are searched at run 2's own rate.
    if (core::compare.twoRunCompare == 1) g.cursorIndex2 = walkStart(run2Rate());
}

// The compared lap's X array, null when no lap is compared.
const double* comparedX() {
    const GraphState& g = graphState;
    const auto& cmp = core::compare;
    if (cmp.overlayActive == 1 && cmp.twoRunCompare == 0) return g.lapXRef.data();
    return cmp.twoRunCompare == 1 ? g.lapX2.data() : nullptr;
}

// The samples under the cursor, on either X base the sample at or before it in each lap; true when the
// cursor was put on the shown lap's sample.
bool findSamples() {
    GraphState& g = graphState;
    const auto& cmp = core::compare;
    startIndexes();
    const int n1 = lapLength(cmp.overlayActive == 1 ? g.refLap : g.curLap);
    int n2 = 0;
    if (cmp.compareStage == 2) n2 = lapLength(g.curLap2, cmp.twoRunCompare == 1);
    // The shift of a two-run overlay applies to run 1's traces only while two runs are overlaid.
    const double shift = cmp.twoRunCompare == 1 && cmp.compareStage == 2 ? g.compareShift : 0.0;
    const double* x1 = g.lapX.data();
    const double* x2 = comparedX();
    g.cursorIndex = sampleAtOrBefore(x1, n1, g.cursorIndex, g.cursorX, shift);
    if (x2 != nullptr) g.cursorIndex2 = sampleAtOrBefore(x2, n2, g.cursorIndex2, g.cursorX);
    // A cursor on a sample of the compared lap stays there (the arrow keys step along the finest lap
    // drawn); one between samples goes onto the shown lap's, and the compared lap is read again there.
    const bool onCompared =
        x2 != nullptr && n2 > 0 && standsOn(drawnX(x2, n2, g.cursorIndex2, 0.0), g.cursorX);
    const bool snapped = !onCompared && snapCursorTo(g.cursorIndex, n1, shift);
    if (snapped && x2 != nullptr) g.cursorIndex2 = sampleAtOrBefore(x2, n2, g.cursorIndex2, g.cursorX);
    // Within the shown lap's first sample period the analysis views and the video stay where they are.
    if (g.cursorIndex != 0) {
        analysis::moveViewCursors();
        replay::followVideo();
    }
    return snapped;
}

// The samples under the cursor's X, the map cursors at them and the readout of the shown lap there; true
// when the cursor was put on the shown lap's sample.
bool placeAtCursor() {
    GraphState& g = graphState;
    const bool snapped = g.cursorX >= 0 && findSamples();
    if (circuit::circuitKnown()) circuit::moveMapCursors();
    if (g.cursorIndex == -1) g.cursorIndex = 0;
    g.readoutIndex = g.cursorIndex;
    return snapped;
}

}  // namespace

int lapLength(int lap, bool run2) {
    const core::Run& run = run2 ? core::run2 : core::run1;
    return lapWindow(run.lapBound.data(), run.lapCount, lap).n;
}

int sampleAtOrBefore(const double* x, int n, int start, double cursorX, double shift) {
    if (n < 1) return 0;
    int i = std::clamp(start, 0, n - 1);
    // An X of 0 past the lap's first sample lies past the filled part of the array.
    const auto atOrBefore = [&](int k) {
        const double xk = drawnX(x, n, k, shift);
        return (k == 0 || x[k] != 0.0) && (xk < cursorX || standsOn(xk, cursorX));
    };
    // Once it steps one way it never turns back, so the walk ends within the lap's length.
    while (i + 1 < n && atOrBefore(i + 1)) ++i;
    while (i > 0 && !atOrBefore(i)) --i;
    return i;
}

void refreshCursorReadouts() {
    GraphState& g = graphState;
    const auto& cmp = core::compare;
    const bool overlaid = cmp.overlayActive == 1 && cmp.compareStage == 2;
    // The circuit-by-channel view has already put the shown lap's readout at its map point.
    if (overlaid && analysis::viewState.analysisMode != kChannelMapView) g.readoutIndex = g.cursorIndex;
    if (cmp.overlayActive == 0 && g.stripDragMode == 1) {
        const int n = lapLength(g.curLap);
        plotChannelCursorMarks(highlightedTrace(), n > 0 ? g.lapX[n - 1] : 0.0);
    }
    if (overlaid) {
        g.readoutIndex2 = g.cursorIndex2;
        if (analysis::viewState.analysisMode == kChannelMapView && g.mapReadoutPending == 1) {
            g.readoutIndex2 = g.mapReadoutIndex2;
            g.mapReadoutPending = 0;
        }
    }
    if (laps::deltaToolOn()) refreshDeltaBand();
    updateChannelTable(cmp.compareStage, cmp.twoRunCompare, 0);
}

void findCursorSamples() {
    GraphState& g = graphState;
    const auto& cmp = core::compare;
    if (g.lapPlotted != 1 || cmp.compareStage != 2) return;
    platform::getGraphCursor(g.graphPanel, ui::PANEL_GRAPH, 1, g.cursorX, g.cursorY);
    placeAtCursor();
    if (cmp.overlayActive == 1) g.readoutIndex2 = g.cursorIndex2;
}

bool syncCursor() {
    GraphState& g = graphState;
    const int stage = core::compare.compareStage;
    if (g.lapPlotted != 1 || (stage != 0 && stage != 2)) return false;
    const int panel = g.graphPanel;
    platform::setCtrlAttr(panel, ui::PANEL_LAPLIST, platform::CtrlAttr::Visible, 0);
    laps::nav.lapListShown = 0;  // so that the next press of its button shows it again
    platform::getGraphCursor(panel, ui::PANEL_GRAPH, 1, g.cursorX, g.cursorY);
    g.cursorLinePlot = drawCursorLine(panel, ui::PANEL_GRAPH, g.cursorX, g.cursorLinePlot);
    for (int r = 0; r < kScannedRows; ++r)
        if (g.tableRowState[r] > 0) g.tableRowState[r] = 3;
    if (g.stripDragMode == 1) dragStripLimits(highlightedTrace());
    if (placeAtCursor())
        g.cursorLinePlot = drawCursorLine(panel, ui::PANEL_GRAPH, g.cursorX, g.cursorLinePlot);
    if (g.zoomed == 1) autoScroll();
    refreshCursorReadouts();
    return true;
}

}  // namespace graph
