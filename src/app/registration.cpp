/*
 * Registers with the run-time, in one fixed order, the panel definitions and every module's
 * callbacks, then sets the main menu's two device roads. registerProgram is the only function
 * here; everything it calls is a registration routine or a plain assignment.
 */
#include "app/registration.h"

#include "analysis/analysis_views.h"
#include "channels/config_panel.h"
#include "circuit/circuit_panel.h"
#include "circuit/map_callbacks.h"
#include "circuit/gps_tool.h"
#include "core/data_browser.h"
#include "core/main_menu.h"
#include "core/run_summary.h"
#include "core/system_settings_panel.h"
#include "devices/jbox_copy.h"
#include "devices/jbox_tool.h"
#include "devices/logger.h"
#include "graph/browser_exits.h"
#include "graph/graph_registration.h"
#include "graph/overlay_panels.h"
#include "graph/run_loading.h"
#include "laps/laps_registration.h"
#include "replay/replay_registration.h"
#include "ui/resource.h"
#include "replay/video_replay.h"

namespace app {

void registerProgram() {
    // Panel definitions go first, ahead of every callback registration.
    ui::registerPanels();
    core::registerMainMenuCallbacks();
    core::registerDataBrowserCallbacks();
    core::registerRunSummaryCallbacks();
    core::registerSystemSettingsCallbacks();
    graph::registerGraphCallbacks();
    channels::registerConfigPanelCallbacks();  // the CHANNEL CONFIG panel opens from the graph
    graph::registerOverlayCallbacks();
    // After the data browser's own: the run table's double click loads, and its EXIT knows the run.
    graph::registerRunLoadingCallbacks();
    graph::registerBrowserExitCallbacks();
    laps::registerLapCallbacks();
    circuit::registerCircuitCallbacks();
    replay::registerVideoCallbacks();
    circuit::registerMapCallbacks();
    circuit::registerGpsToolCallbacks();
    analysis::registerAnalysisCallbacks();
    replay::registerReplayCallbacks();
    devices::registerLoggerCallbacks();
    devices::registerJboxCallbacks();
    devices::registerCopyCallbacks();
    // The roads are plain function assignments made after all registration: the main menu reaches
    // the logger screen through devices::openLogger and the jbox screen through
    // devices::openJboxTool.
    core::roads.logger = devices::openLogger;
    core::roads.jbox = devices::openJboxTool;
}

}  // namespace app
