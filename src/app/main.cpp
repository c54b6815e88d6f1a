#include "core/main_menu.h"
#include "ui/resource.h"

int main(int argc, char** argv) {
    ui::registerPanels();
    core::registerMainMenuCallbacks();
    return core::main(argc, argv);
}
