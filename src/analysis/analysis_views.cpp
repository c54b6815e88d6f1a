#include "analysis/analysis_views.h"

#include "analysis/settings_panel.h"
#include "analysis/view_frame.h"
#include "analysis/view_settings.h"
#include "analysis/xy_readouts.h"
#include "circuit/circuit_map.h"
#include "graph/graph_state.h"
#include "platform/ui.h"
#include "ui/panels/graph_panel.h"

namespace analysis {

void redrawAnalysisView(int analysisMode) {
    if (analysisMode == kHistogramView) drawHistoXyView();
}

void moveViewCursors() { moveXyAndTorqueCursors(); }

void redrawSlipView() {}

void redrawChannelMap() {}

void drawChannelMap(int) {
    circuit::mapState.sectorPoint = {};
    const int open = viewState.analysisMode == kCircuitView ? 1 : 0;
    const auto panel = graph::graphState.graphPanel;
    platform::setCtrlAttr(panel, ui::PANEL_CRC, platform::CtrlAttr::Visible, open);
    platform::setCtrlAttr(panel, ui::PANEL_CRSPLIT, platform::CtrlAttr::Visible, open);
}

void closeAnalysisView() {
    if (viewState.analysisMode <= kNoView) return;
    if (viewState.analysisMode == kCircuitView) leaveCircuitWindow();
    saveViewSettings();
    viewState.analysisMode = kNoView;
}

void registerAnalysisCallbacks() {
    platform::registerCallback("histo", histo);
    platform::registerCallback("hxy", hxy);
    platform::registerCallback("UpdateMarker_1", UpdateMarker_1);
    platform::registerCallback("UpdateMarker_2", UpdateMarker_2);
    platform::registerCallback("lst1", lst1);
    platform::registerCallback("xchn1", xchn1);
    platform::registerCallback("ychn1", ychn1);
    platform::registerCallback("manmax", manmax);
    platform::registerCallback("minh1", minh1);
    platform::registerCallback("maxh1", maxh1);
    platform::registerCallback("div1", div1);
    platform::registerCallback("exithxy", exithxy);
}

}  // namespace analysis
