#include "graph/x_base.h"

#include <algorithm>

#include "analysis/analysis_state.h"
#include "analysis/analysis_views.h"
#include "channels/channel_state.h"
#include "channels/config_files.h"
#include "core/compare_state.h"
#include "core/run.h"
#include "core/settings.h"
#include "graph/cursor_follow.h"
#include "graph/cursor_line.h"
#include "graph/graph_state.h"
#include "graph/lap_display.h"
#include "graph/lap_plot.h"
#include "graph/zoom.h"
#include "laps/delta_tool.h"
#include "laps/two_run_compare.h"
#include "platform/graph.h"
#include "platform/ui.h"
#include "ui/panels/graph_panel.h"

namespace graph {

namespace {

constexpr int kRed = platform::makeColor(255, 0, 0);

void refuse() {
    platform::messagePopup(core::tr("ERROR", "ERRORE"),
                           core::tr("DISTANCE VALUE NOT AVAILABLE", "VALORE DISTANZA NON DISPONIBILE"));
}

void setVisible(int control, bool visible) {
    platform::setCtrlAttr(graphState.graphPanel, control, platform::CtrlAttr::Visible, visible ? 1 : 0);
}

// The new base is recorded with the configuration it belongs to; with none loaded there is nothing to
// record it with, and Last.lst keeps what it holds.
void toggleAndSave() {
    GraphState& g = graphState;
    g.xAxisDistance = g.xAxisDistance == 0 ? 1 : 0;
    if (channels::configPath().empty()) return;
    channels::recordXBaseSwitch(g.xAxisDistance);
}

void endDeltaTool() {
    if (laps::deltaToolOn()) laps::endDeltaTool();
}

void refreshViews() {
    GraphState& g = graphState;
    if (analysis::viewState.analysisMode == 3) analysis::redrawSlipView();
    if (analysis::viewState.analysisMode == 2) {
        const std::string& name = core::run1.chanName[0];
        platform::replaceListItem(g.graphPanel, ui::PANEL_CHNC, 0, name, name);
        platform::replaceListItem(g.graphPanel, ui::PANEL_CHNC_2, 0, name, name);
        analysis::redrawChannelMap();
    }
}

// The samples of the shown lap that a zoom window shows, by their offsets in the lap.
struct Stretch {
    int first = 0, last = -1;
};

Stretch zoomedStretch() {
    const GraphState& g = graphState;
    Stretch s;
    if (g.zoomed == 0) return s;
    platform::ScaleMode mode;
    double lo = 0.0, hi = 0.0;
    platform::getAxisScalingMode(g.graphPanel, ui::PANEL_GRAPH, platform::Axis::X, mode, lo, hi);
    const int n = std::min(g.lapSamples, kLapCapacity);
    for (int i = 0; i < n; ++i) {
        if (g.lapX[i] < lo) continue;
        if (g.lapX[i] > hi) break;
        if (s.last < s.first) s.first = i;
        s.last = i;
    }
    return s;
}

// After the replot on the other base: the whole lap's X range in the new unit, and the zoom window over
// the same samples as before. A stretch that spans no X in the new unit (the car standing still on the
// distance base) gives the whole lap back.
void keepZoomedStretch(const Stretch& s) {
    GraphState& g = graphState;
    if (g.zoomed == 0) return;
    g.lapXmin = g.plotXmin;
    g.lapXmax = g.plotXmax;
    if (s.last > s.first && g.lapX[s.last] > g.lapX[s.first]) {
        g.zoomXmin = g.lapX[s.first];
        g.zoomXmax = g.lapX[s.last];
        platform::setAxisScalingMode(g.graphPanel, ui::PANEL_GRAPH, platform::Axis::X,
                                     platform::ScaleMode::Manual, g.zoomXmin, g.zoomXmax);
        return;
    }
    restoreGraph();
}

void toggleSingleRun() {
    GraphState& g = graphState;
    endDeltaTool();
    if (g.xAxisDistance == 0 && !lapHasDistance(g.lapDist.data(), lapLength(g.curLap))) return refuse();
    const Stretch stretch = zoomedStretch();
    toggleAndSave();
    plotLapTraces(0);
    keepZoomedStretch(stretch);
    cursorBackOnSample();
    refreshViews();
    platform::getGraphCursor(g.graphPanel, ui::PANEL_GRAPH, 1, g.cursorX, g.cursorY);
    g.cursorLinePlot = drawCursorLine(g.graphPanel, ui::PANEL_GRAPH, g.cursorX, g.cursorLinePlot);
    setVisible(ui::PANEL_LAPLIVE, g.xAxisDistance == 0);
    refreshCursorReadouts();
}

void toggleTwoRuns() {
    GraphState& g = graphState;
    if (g.xAxisDistance == 0 && (!lapHasDistance(g.lapDist.data(), lapLength(g.refLap)) ||
                                 !lapHasDistance(g.lapDist2.data(), lapLength(g.curLap2, true))))
        return refuse();
    toggleAndSave();
    const int panel = g.graphPanel;
    platform::deleteGraphPlot(panel, ui::PANEL_GRAPH, -1);
    setVisible(ui::PANEL_CMP1, false);
    setVisible(ui::PANEL_CMP2, false);
    showLap(1);
    laps::resetCompareArrays();
    laps::compareRunsPlot(3);
    for (int control : {ui::PANEL_FILENAME_1, ui::PANEL_FILENAME_2, ui::PANEL_CMP1, ui::PANEL_CMP2})
        setVisible(control, true);
    for (int control : {ui::PANEL_LAPMIN, ui::PANEL_LAPPLUS, ui::PANEL_TEXTMSG_6})
        platform::setCtrlAttr(panel, control, platform::CtrlAttr::ButtonColour, kRed);
    for (int control : {ui::PANEL_LAPTIME1, ui::PANEL_LAPTIME2, ui::PANEL_LAPTIME3})
        platform::setCtrlAttr(panel, control, platform::CtrlAttr::TextBgColour, kRed);
}

}  // namespace

bool lapHasDistance(const double* lapDistance, int n) { return n > 0 && lapDistance[n - 1] >= 1.0; }

int Space(int, int, int event, void*, int, int) {
    if (event != platform::EVENT_LEFT_CLICK) return 0;
    const auto& cmp = core::compare;
    if (cmp.compareStage == 0)
        toggleSingleRun();
    else if (cmp.twoRunCompare == 1 && cmp.compareStage == 2)  // before run 2 is read there is no lap to test
        toggleTwoRuns();
    return 0;
}

}  // namespace graph
