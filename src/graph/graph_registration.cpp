/*
 * Binds the graph display's handlers to the platform by string name and loads its panel.
 * registerGraphCallbacks allocates graphState's per-lap arrays first, so they exist before any
 * bound handler can run. loadGraphPanel stores the new panel's handle in graphState, which is how
 * the rest of the graph code reaches the panel.
 */
#include "graph/graph_registration.h"

#include "channels/config_loading.h"
#include "graph/cursor_line.h"
#include "graph/graph_events.h"
#include "graph/graph_state.h"
#include "graph/row_states.h"
#include "graph/x_base.h"
#include "graph/zoom.h"
#include "platform/ui.h"
#include "ui/ids.h"
#include "ui/panels/graph_panel.h"

namespace graph {

void resetChannelTableFlags() {
    GraphState& g = graphState;
    g.steerChannel = g.gyroChannel = 0;
    g.steerFound = g.pressureFound = 0;
    // Open overlays are not reloaded here; they are only flagged so the next refill of the channel
    // value table reloads them.
    if (g.visioShown == 1) g.visioReload = 1;
    if (g.vtpmsShown == 1) g.vtpmsReload = 1;
}

void showConfigName(std::string_view name) {
    platform::setCtrlVal(graphState.graphPanel, ui::PANEL_CONFIGF, name);
    platform::setCtrlAttr(graphState.graphPanel, ui::PANEL_CONFIGF, platform::CtrlAttr::Visible, 1);
}

int loadGraphPanel() {
    const int panel = platform::loadPanel(0, ui::PANEL);
    graphState.graphPanel = panel;
    hideAuxCursors();
    return panel;
}

void registerGraphCallbacks() {
    allocateGraphState();
    platform::registerCallback("Load3", channels::Load3);
    platform::registerCallback("UpdateMarker", UpdateMarker);
    platform::registerCallback("Zoomin", Zoomin);
    platform::registerCallback("Zoomout", Zoomout);
    platform::registerCallback("RestoreGraph", RestoreGraph);
    platform::registerCallback("PlotData", PlotData);
    platform::registerCallback("mxx", mxx);
    platform::registerCallback("Space", Space);
}

}  // namespace graph
