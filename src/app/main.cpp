#include "circuit/circuit_panel.h"
#include "core/main_menu.h"
#include "graph/graph_registration.h"
#include "devices/jbox_tool.h"
#include "devices/logger.h"
#include "laps/laps_registration.h"
#include "ui/resource.h"

int main(int argc, char** argv) {
    ui::registerPanels();
    core::registerMainMenuCallbacks();
    graph::registerGraphCallbacks();
    devices::registerLoggerCallbacks();
    circuit::registerCircuitCallbacks();
    devices::registerJboxCallbacks();
    laps::registerLapCallbacks();
    return core::main(argc, argv);
}
