#include "channels/config_panel.h"
#include "core/main_menu.h"
#include "graph/graph_registration.h"
#include "laps/laps_registration.h"
#include "ui/resource.h"

int main(int argc, char** argv) {
    ui::registerPanels();
    core::registerMainMenuCallbacks();
    graph::registerGraphCallbacks();
    laps::registerLapCallbacks();
    channels::registerConfigPanelCallbacks();
    return core::main(argc, argv);
}
