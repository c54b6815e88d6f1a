#include "graph/lap_display.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "analysis/analysis_state.h"
#include "analysis/analysis_views.h"
#include "circuit/circuit_map.h"
#include "circuit/map_loading.h"
#include "circuit/sector_bands.h"
#include "core/compare_state.h"
#include "core/run.h"
#include "graph/cursor_follow.h"
#include "graph/cursor_line.h"
#include "graph/graph_state.h"
#include "graph/graph_toolbar.h"
#include "graph/lap_plot.h"
#include "graph/overlay_panels.h"
#include "laps/lap_label.h"
#include "platform/graph.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "ui/panels/graph_panel.h"

namespace graph {

namespace {

constexpr int kLapTimeFields[] = {ui::PANEL_LAPTIME3, ui::PANEL_LAPTIME1, ui::PANEL_LAPTIME2};
constexpr int kComparedLapControls[] = {ui::PANEL_CMP2, ui::PANEL_LAP_2, ui::PANEL_LAPTIME1C,
                                        ui::PANEL_LAPTIME2C, ui::PANEL_LAPTIME3C};

int panel() { return graphState.graphPanel; }

void setVisible(int control, bool visible) {
    platform::setCtrlAttr(panel(), control, platform::CtrlAttr::Visible, visible ? 1 : 0);
}

// The shown lap's time in its three fields (minutes, ":ss", ":mmm") on the given background.
void showLapTime(bool red) {
    const int entry = std::clamp(graphState.curLap, 1, std::max(core::run1.lapCount, 1));
    const core::LapTime& t = core::run1.lapTime[entry];
    const std::string texts[] = {platform::format("%d", t.min), platform::format(":%02d", t.s),
                                 platform::format(":%03d", t.ms)};
    for (int k = 0; k < 3; ++k) {
        platform::setCtrlVal(panel(), kLapTimeFields[k], texts[k]);
        platform::setCtrlAttr(panel(), kLapTimeFields[k], platform::CtrlAttr::TextBgColour,
                              red ? kRedColour : platform::TRANSPARENT);
    }
}

// An open overlay comes back over the new lap while its channel is shown, and is forgotten otherwise.
void reshowOverlays() {
    GraphState& g = graphState;
    const bool single = core::compare.overlayActive == 0;
    if (g.visioShown == 1 && g.steerFound == 1 && single)
        showVisioPanel();
    else if (g.steerFound == 0)
        g.visioShown = 0;
    if (g.vtpmsShown == 1 && g.pressureFound == 1 && single)
        showTpmsOverlayPanel();
    else if (g.pressureFound == 0)
        g.vtpmsShown = 0;
}

}  // namespace

int lapFromLabel(std::string_view label, int lapCount) { return laps::readLapLabel(label, lapCount); }

int splitMarkMode() {
    if (!circuit::circuitLoaded()) return -1;
    const int lap = graphState.curLap;
    return lap > 1 && lap < core::run1.lapCount ? 1 : 0;
}

void showLap(int mode) {
    core::CompareState& compare = core::compare;
    compare.compareStage = 0;
    compare.twoRunDrawn = 0;
    setVisible(ui::PANEL_COMP, false);
    setVisible(ui::PANEL_COMPFILE, false);

    std::string label;
    platform::getCtrlVal(panel(), ui::PANEL_LAP, label);
    graphState.curLap = lapFromLabel(label, core::run1.lapCount);
    showLapTime(compare.overlayActive == 1);

    setVisible(ui::PANEL_LAP, true);
    for (int control : {ui::PANEL_FILENAME_1, ui::PANEL_FILENAME_2, ui::PANEL_CMP1})
        setVisible(control, false);
    if (mode == 0)
        for (int control : kComparedLapControls) setVisible(control, false);

    // Every comparison ends here, its shift included, so a later view is not offset by an old one.
    compare.overlayActive = 0;
    compare.twoRunCompare = 0;
    compare.compareStage = 0;
    graphState.compareShift = 0.0;

    const int buttonColour = compare.browserRequester > 0 ? kRedColour : kLapButtonGrey;
    for (int control : {ui::PANEL_TEXTMSG_6, ui::PANEL_LAPPLUS, ui::PANEL_LAPMIN})
        platform::setCtrlAttr(panel(), control, platform::CtrlAttr::ButtonColour, buttonColour);

    plotLapTraces(mode);
    showLapTime(compare.overlayActive == 1 || compare.browserRequester > 0);

    platform::setGraphCursor(panel(), ui::PANEL_GRAPH, 1, 0.0, 0.0);
    graphState.cursorLinePlot = drawCursorLine(panel(), ui::PANEL_GRAPH, 0.0, graphState.cursorLinePlot);
    // On screen before the open view redraws: a view may ask the user (the GPS track's plot mode), and a
    // run loaded from the data browser finds the panel still hidden.
    resetGraphToolbarSizes();
    platform::displayPanel(panel());
    analysis::redrawAnalysisView(analysis::viewState.analysisMode);
    platform::setGraphAttr(panel(), ui::PANEL_GRAPH, platform::GraphAttr::PlotBgColour,
                           graphState.plotAreaColour);

    setGraphPanelTooltips();
    syncCursor();

    if (const int timed = splitMarkMode(); timed >= 0) circuit::markSplitPoints(timed);
    reshowOverlays();
}

}  // namespace graph
