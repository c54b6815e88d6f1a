#include "graph/graph_registration.h"

#include <string>

#include "analysis/analysis_views.h"
#include "channels/config_loading.h"
#include "channels/config_panel.h"
#include "channels/hooks.h"
#include "circuit/circuit_panel.h"
#include "circuit/map_loading.h"
#include "core/run_loading.h"
#include "graph/channel_table.h"
#include "graph/cursor_follow.h"
#include "graph/cursor_line.h"
#include "graph/graph_events.h"
#include "graph/graph_hooks.h"
#include "graph/graph_state.h"
#include "graph/lap_display.h"
#include "graph/lap_plot.h"
#include "graph/overlay_panels.h"
#include "graph/row_states.h"
#include "graph/x_base.h"
#include "graph/zoom.h"
#include "laps/laps_registration.h"
#include "platform/ui.h"
#include "ui/ids.h"
#include "ui/panels/graph_panel.h"

namespace graph {

namespace {

// A configuration applied or loaded: the steering, gyro and tyre-pressure rows are looked for again at
// the next refill of the channel value table, and the open overlays reloaded then.
void resetChannelTableFlags() {
    GraphState& g = graphState;
    g.steerChannel = g.gyroChannel = 0;
    g.steerFound = g.pressureFound = 0;
    if (g.visioShown == 1) g.visioReload = 1;
    if (g.vtpmsShown == 1) g.vtpmsReload = 1;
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
    channels::hooks.resetChannelTableFlags = resetChannelTableFlags;
    lapDisplayServices.syncCursor = syncCursor;
    graphHooks.updateChannelTable = updateChannelTable;
    graphHooks.showLap = showLap;
    if (!graphHooks.circuitLoaded)
        graphHooks.circuitLoaded = [] { return circuit::mapState.circuitLoaded == 1; };
    platform::registerCallback("UpdateMarker", UpdateMarker);
    platform::registerCallback("Zoomin", Zoomin);
    platform::registerCallback("Zoomout", Zoomout);
    platform::registerCallback("RestoreGraph", RestoreGraph);
    platform::registerCallback("PlotData", PlotData);
    platform::registerCallback("mxx", mxx);
    platform::registerCallback("Space", Space);
    registerOverlayCallbacks();
    channels::hooks.showConfigName = showConfigName;
    channels::hooks.traceDragged = [] { return graphState.traceDragged; };
    // What the graph panel's own controls lead to is bound with it: the ways out, the lap lists and
    // buttons, and the circuit map.
    core::registerRunLoadingCallbacks();
    laps::registerLapCallbacks();
    analysis::registerAnalysisCallbacks();
    circuit::registerCircuitCallbacks();
}

}  // namespace graph
