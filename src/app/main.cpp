#include "core/main_menu.h"
#include "devices/jbox_tool.h"
#include "devices/logger.h"
#include "ui/resource.h"

int main(int argc, char** argv) {
    ui::registerPanels();
    core::registerMainMenuCallbacks();
    devices::registerLoggerCallbacks();
    devices::registerJboxCallbacks();
    return core::main(argc, argv);
}
