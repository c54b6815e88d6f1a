/*
 * Registers the panel and menu bar definitions, then every subsystem's callbacks; registerProgram
 * must run before main, which loads the first panel.
 */
#include "core/program_registration.h"

#include "analysis/analysis_views.h"
#include "channels/config_panel.h"
#include "circuit/circuit_panel.h"
#include "core/main_menu.h"
#include "devices/jbox_tool.h"
#include "devices/logger.h"
#include "graph/graph_registration.h"
#include "laps/laps_registration.h"
#include "ui/resource.h"

namespace core {

void registerProgram() {
    ui::registerPanels();
    registerMainMenuCallbacks();
    graph::registerGraphCallbacks();
    laps::registerLapCallbacks();
    analysis::registerAnalysisCallbacks();
    circuit::registerCircuitCallbacks();
    channels::registerConfigPanelCallbacks();
    devices::registerLoggerCallbacks();
    devices::registerJboxCallbacks();
}

}  // namespace core
