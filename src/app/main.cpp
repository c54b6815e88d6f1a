#include "channels/config_panel.h"
#include "circuit/circuit_panel.h"
#include "core/main_menu.h"
#include "devices/jbox_tool.h"
#include "devices/logger.h"
#include "graph/graph_registration.h"
#include "ui/resource.h"

int main(int argc, char** argv) {
    ui::registerPanels();
    core::registerMainMenuCallbacks();
    graph::registerGraphCallbacks();
    channels::registerConfigPanelCallbacks();
    devices::registerLoggerCallbacks();
    circuit::registerCircuitCallbacks();
    devices::registerJboxCallbacks();
    return core::main(argc, argv);
}
