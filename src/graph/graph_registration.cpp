#include "graph/graph_registration.h"

#include <string>

#include "channels/config_loading.h"
#include "channels/config_panel.h"
#include "channels/hooks.h"
#include "graph/cursor_line.h"
#include "graph/graph_state.h"
#include "graph/lap_plot.h"
#include "platform/ui.h"
#include "ui/ids.h"
#include "ui/panels/graph_panel.h"

namespace graph {

namespace {

// A configuration loaded or applied starts from plain traces: nothing highlighted, hidden or dragged.
void clearTraceMarks() {
    GraphState& g = graphState;
    g.stripDragMode = 0;
    g.fatFlag.fill(0);
    g.hiddenFlag.fill(0);
}

void showConfigName(std::string_view name) {
    platform::setCtrlVal(graphState.graphPanel, ui::PANEL_CONFIGF, name);
    platform::setCtrlAttr(graphState.graphPanel, ui::PANEL_CONFIGF, platform::CtrlAttr::Visible, 1);
}

}  // namespace

int loadGraphPanel() {
    const int panel = platform::loadPanel(0, ui::PANEL);
    graphState.graphPanel = panel;
    hideAuxCursors();
    return panel;
}

void registerGraphCallbacks() {
    allocateGraphState();
    platform::registerCallback("Load3", channels::Load3);
    channels::registerConfigPanelCallbacks();  // the CHANNEL CONFIG panel opens from the graph
    channels::hooks.plotLapTraces = plotLapTraces;
    channels::hooks.clearTraceMarks = clearTraceMarks;
    channels::hooks.showConfigName = showConfigName;
}

}  // namespace graph
