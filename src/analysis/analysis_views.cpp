#include "analysis/analysis_views.h"

#include "circuit/circuit_map.h"
#include "graph/graph_state.h"
#include "platform/ui.h"
#include "ui/panels/graph_panel.h"

namespace analysis {

void closeAnalysisView() {}

void redrawAnalysisView(int) {}

void moveViewCursors() {}

void redrawSlipView() {}

void redrawChannelMap() {}

void drawChannelMap(int) {
    circuit::mapState.sectorPoint = {};
    const auto& g = graph::graphState;
    const int open = g.analysisMode == 2 ? 1 : 0;
    platform::setCtrlAttr(g.graphPanel, ui::PANEL_CRC, platform::CtrlAttr::Visible, open);
    platform::setCtrlAttr(g.graphPanel, ui::PANEL_CRSPLIT, platform::CtrlAttr::Visible, open);
}

}  // namespace analysis
