/*
 * Zooms the lap graph's X axis around cursor 1. Zoom in halves the shown range, and zoom out
 * doubles it within the lap's own range. Restore puts X back on automatic scaling and Y on the
 * fixed band scale. Both zooms start in beginZoom: it ends the max/min markers, marks the graph as
 * zoomed, hides PANEL_MMA, and reads the cursor's X and the current axis range into graphState.
 * Each zoom ends by putting the cursor back on its sample. The button callbacks act only on a
 * commit event.
 */
#include "graph/zoom.h"

#include <algorithm>

#include "analysis/max_min_cursors.h"
#include "core/compare_state.h"
#include "core/run.h"
#include "graph/cursor_line.h"
#include "graph/graph_state.h"
#include "laps/single_run_view.h"
#include "laps/two_run_compare.h"
#include "platform/graph.h"
#include "platform/ui.h"
#include "ui/panels/graph_panel.h"

namespace graph {

namespace {

// Zoom in stops at about ten samples' worth of X: at a sample rate of 100, a range under 0.1 is
// not narrowed further.
constexpr int kFewestSamples = 10;

void setMmaVisible(bool visible) {
    platform::setCtrlAttr(graphState.graphPanel, ui::PANEL_MMA, platform::CtrlAttr::Visible, visible ? 1 : 0);
}

// Steps 1 and 2 of both zooms: the cursor's X, and the X range as the graph shows it now.
double beginZoom() {
    GraphState& g = graphState;
    analysis::endMaxMinMarkers(true);
    g.zoomed = 1;
    setMmaVisible(false);
    double c = 0.0, y = 0.0;
    platform::getGraphCursor(g.graphPanel, ui::PANEL_GRAPH, 1, c, y);
    platform::ScaleMode mode;
    // The axis range is stored in graphState, where zoomIn and zoomOut read it as the current
    // view.
    platform::getAxisScalingMode(g.graphPanel, ui::PANEL_GRAPH, platform::Axis::X, mode, g.axisXmin,
                                 g.axisXmax);
    return c;
}

void setXRange(double min, double max) {
    platform::setAxisScalingMode(graphState.graphPanel, ui::PANEL_GRAPH, platform::Axis::X,
                                 platform::ScaleMode::Manual, min, max);
}

}  // namespace

void cursorBackOnSample() {
    GraphState& g = graphState;
    const auto& cmp = core::compare;
    double x = 0.0, y = 0.0;
    if (cmp.twoRunCompare == 0) {
        // The index is clamped so that a stale cursor index cannot read past the lap arrays.
        const int i = std::clamp(g.cursorIndex, 0, kLapCapacity - 1);
        x = g.lapX[i];
        y = g.plotY[0][i];
    } else if (cmp.compareStage == 2) {
        const int i = std::clamp(g.cursorIndex2, 0, kLapCapacity - 1);
        x = g.lapX2[i];
        y = laps::comparedTrace0(i);
    } else {
        return;
    }
    platform::setGraphCursor(g.graphPanel, ui::PANEL_GRAPH, 1, x, y);
    // The returned handle is kept so that the next call is given the line it drew.
    g.cursorLinePlot = drawCursorLine(g.graphPanel, ui::PANEL_GRAPH, x, g.cursorLinePlot);
}

void zoomIn() {
    GraphState& g = graphState;
    const double c = beginZoom();
    const double r = g.axisXmax - g.axisXmin;
    if (r < double(kFewestSamples) / std::max(core::sampleRate, 1)) return;
    // The new range is clipped to the current one: with 0 to 100 shown and the cursor at 80, the
    // result is 55 to 100, not 55 to 105.
    g.zoomXmin = std::max(c - r / 4, g.axisXmin);
    g.zoomXmax = std::min(c + r / 4, g.axisXmax);
    setXRange(g.zoomXmin, g.zoomXmax);
    cursorBackOnSample();
}

void zoomOut() {
    GraphState& g = graphState;
    const double c = beginZoom();
    const double r = g.axisXmax - g.axisXmin;
    // The range is widened only when part of the lap is off screen. With 40 to 60 shown and the
    // cursor at 50, it becomes 30 to 70, clipped to the lap.
    if (g.axisXmin > g.lapXmin || g.axisXmax < g.lapXmax) {
        g.zoomXmin = std::max(c - r, g.lapXmin);
        g.zoomXmax = std::min(c + r, g.lapXmax);
        setXRange(g.zoomXmin, g.zoomXmax);
    }
    platform::ScaleMode mode;
    // The range is read back because the branch above may not have set it.
    platform::getAxisScalingMode(g.graphPanel, ui::PANEL_GRAPH, platform::Axis::X, mode, g.axisXmin,
                                 g.axisXmax);
    cursorBackOnSample();
    // This needs an exact match with the lap's range.
    if (g.axisXmax == g.lapXmax && g.axisXmin == g.lapXmin) g.zoomed = 0;
}

void restoreGraph() {
    GraphState& g = graphState;
    analysis::endMaxMinMarkers(true);
    platform::setAxisScalingMode(g.graphPanel, ui::PANEL_GRAPH, platform::Axis::X, platform::ScaleMode::Auto,
                                 0, 0);
    platform::setAxisScalingMode(g.graphPanel, ui::PANEL_GRAPH, platform::Axis::LeftY,
                                 platform::ScaleMode::Manual, kAxisMin, kAxisMax);
    g.zoomed = 0;
    setMmaVisible(true);
}

int Zoomin(int, int, int event, void*, int, int) {
    if (event == platform::EVENT_COMMIT) zoomIn();
    return 0;
}

int Zoomout(int, int, int event, void*, int, int) {
    if (event == platform::EVENT_COMMIT) zoomOut();
    return 0;
}

int RestoreGraph(int, int, int event, void*, int, int) {
    if (event == platform::EVENT_COMMIT) restoreGraph();
    return 0;
}

int PlotData(int, int, int event, void*, int, int) {
    if (event == platform::EVENT_COMMIT) laps::restoreSingleRunView();
    return 0;
}

}  // namespace graph
