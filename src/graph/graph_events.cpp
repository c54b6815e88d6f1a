/*
 * Handles the lap graph cursor's events. During a two-run overlay, a right double-click asks
 * whether to shift run 1's reference traces. After a yes, cursor moves drag the shift through
 * graphState's shifting flag, origin and shiftedX, and a second right double-click applies it.
 * Otherwise a cursor move updates control visibility, hides cursors 2 and up and brings the
 * readouts to cursor 1.
 */
#include "graph/graph_events.h"

#include <algorithm>

#include "analysis/analysis_state.h"
#include "core/compare_state.h"
#include "core/settings.h"
#include "graph/cursor_follow.h"
#include "graph/cursor_line.h"
#include "graph/graph_state.h"
#include "graph/row_states.h"
#include "graph/trace_values.h"
#include "laps/delta_tool.h"
#include "platform/graph.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "replay/video_replay.h"
#include "ui/panels/graph_panel.h"

namespace graph {

namespace {

using platform::makeColor;

constexpr int kRed = makeColor(255, 0, 0);

bool twoRunsOverlaid() { return core::compare.twoRunCompare == 1 && core::compare.compareStage == 2; }

void setVisible(int control, bool visible) {
    platform::setCtrlAttr(graphState.graphPanel, control, platform::CtrlAttr::Visible, visible ? 1 : 0);
}

double cursor1X() {
    double x = 0.0, y = 0.0;
    platform::getGraphCursor(graphState.graphPanel, ui::PANEL_GRAPH, 1, x, y);
    return x;
}

void deleteReferenceTraces() {
    GraphState& g = graphState;
    for (int& handle : g.tracePlot) {
        // Each handle is zeroed after deletion, so a later call never deletes the same plot twice;
        // handles of 0 or less are skipped.
        if (handle > 0) platform::deleteGraphPlot(g.graphPanel, ui::PANEL_GRAPH, handle);
        handle = 0;
    }
}

void drawReferenceTrace(int k, const double* x, int n) {
    GraphState& g = graphState;
    // Plot style 5 is drawn fat, any other thin, and every reference trace is drawn red.
    const auto style = g.plotStyle[k] == 5 ? platform::PlotStyle::FatLine : platform::PlotStyle::ThinLine;
    g.tracePlot[k] = platform::plotXY(g.graphPanel, ui::PANEL_GRAPH, x, g.plotY[k].data(), n, style,
                                      platform::LineStyle::Solid, kRed);
}

// Run 1's X moved by the shift, flattened against the ends of the reference lap.
int fillShiftedX() {
    GraphState& g = graphState;
    // Example: last X 90 and shift 5 turn an X of 88 into 90 rather than 93; a shift of -5 turns
    // an X of 2 into 0. An empty reference lap gives 0.
    const int n = lapLength(g.refLap);
    if (n < 1) return 0;
    const double last = g.lapX[n - 1];
    for (int i = 0; i < n; ++i) g.shiftedX[i] = std::clamp(g.lapX[i] + g.compareShift, 0.0, last);
    return n;
}

void askShift() {
    GraphState& g = graphState;
    if (platform::confirmPopup(core::tr("MESSAGE", "MESSAGGIO"),
                               core::tr("SHIFT PLOT ?", "TRASLARE IL GRAFICO ?")) == 1) {
        // Arming clears shiftedX and records cursor 1's X as the origin that every later shift is
        // measured from.
        std::fill(g.shiftedX.begin(), g.shiftedX.end(), 0.0);
        g.shifting = 1;
        g.shiftOriginX = g.shiftCursorX = cursor1X();
        g.cursorLinePlot = drawCursorLine(g.graphPanel, ui::PANEL_GRAPH, g.shiftOriginX, g.cursorLinePlot);
        return;
    }
    // Declining redraws each shown reference trace at the unshifted X and sets the shift back to
    // 0.
    g.shifting = 0;
    deleteReferenceTraces();
    const int n = lapLength(g.refLap);
    for (int k = 0; k < kTraces; ++k)
        if (traceShown(k)) drawReferenceTrace(k, g.lapX.data(), n);
    g.compareShift = 0.0;
}

void dragShift() {
    GraphState& g = graphState;
    g.shiftCursorX = cursor1X();
    // The shift is the cursor's distance from the origin: an origin of 10 and a cursor at 13.5
    // give 3.5.
    g.compareShift = g.shiftCursorX - g.shiftOriginX;
    const int n = fillShiftedX();
    deleteReferenceTraces();
    // During the drag only trace 1 is redrawn; the other reference traces return when applyShift
    // runs.
    if (traceShown(1)) drawReferenceTrace(1, g.shiftedX.data(), n);
    g.cursorLinePlot = drawCursorLine(g.graphPanel, ui::PANEL_GRAPH, g.shiftCursorX, g.cursorLinePlot);
}

void applyShift() {
    GraphState& g = graphState;
    // Where the cursor stands now, even when it has not moved since the shift was armed.
    g.shiftCursorX = cursor1X();
    g.compareShift = g.shiftCursorX - g.shiftOriginX;
    const int n = fillShiftedX();
    deleteReferenceTraces();
    for (int k = 0; k < kTraces; ++k)
        if (traceShown(k)) drawReferenceTrace(k, g.shiftedX.data(), n);
    g.shifting = 0;
}

// The video view stops following the data and shows the state under the cursor.
void pauseVideoAtCursor() {
    GraphState& g = graphState;
    const int panel = g.graphPanel;
    auto& v = replay::video;
    // The cursor index is clamped into the lap array, so the replay index always addresses a
    // stored sample.
    v.videoReplayIndex = std::clamp(g.cursorIndex, 0, kLapCapacity - 1);
    replay::pauseAtCursor("PAUSED");
    replay::drawGgFrame();
    replay::drawGgDot(v.videoReplayIndex);
    // The RPM readout shows channel row 1 at the paused sample.
    platform::setCtrlVal(panel, ui::PANEL_RPM, platform::format("%6.0f", g.chanVal[1][v.videoReplayIndex]));
    platform::setCtrlVal(panel, ui::PANEL_MRPM, "0");
}

void cursorMoved() {
    GraphState& g = graphState;
    const auto& cmp = core::compare;
    advanceTableClickGuard();
    g.mmaState = 0;
    // The MMA control is changed only while unzoomed: it is shown there only without an overlay.
    if (g.zoomed == 0) setVisible(ui::PANEL_MMA, cmp.overlayActive == 0);
    hideAuxCursors();
    const int view = analysis::viewState.analysisMode;
    // In view 2 the control is always shown; in view 0 it is hidden only while a two-run overlay
    // is active.
    setVisible(ui::PANEL_COMP,
               (view == 0 || view == 2) && (view == 2 || cmp.overlayActive == 0 || cmp.twoRunCompare == 0));
    setVisible(ui::PANEL_COMPFILE, cmp.compareStage == 0);
    if (g.lapPlotted == 1 && (cmp.compareStage == 0 || cmp.compareStage == 2)) syncCursor();
    if (view == 5) pauseVideoAtCursor();
}

}  // namespace

void resetCompareShift() {
    graphState.shifting = 0;
    graphState.compareShift = 0.0;
}

int UpdateMarker(int, int, int event, void*, int, int) {
    GraphState& g = graphState;
    if (event == platform::EVENT_RIGHT_DOUBLE_CLICK && twoRunsOverlaid()) {
        if (g.shifting == 1)
            applyShift();
        else
            askShift();
    } else if (event == platform::EVENT_VAL_CHANGED) {
        // A shift armed in a comparison that has ended would keep the readouts from following.
        if (g.shifting == 1 && !twoRunsOverlaid()) resetCompareShift();
        if (g.shifting == 1)
            dragShift();
        else
            cursorMoved();
    } else if (event == platform::EVENT_LEFT_DOUBLE_CLICK && laps::deltaToolOn()) {
        laps::endDeltaTool();
    }
    return 0;
}

}  // namespace graph
