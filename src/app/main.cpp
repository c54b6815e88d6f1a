/*
 * Registers the whole program, then returns what core::main makes of the arguments.
 */
#include "app/registration.h"
#include "core/main_menu.h"

int main(int argc, char** argv) {
    app::registerProgram();
    return core::main(argc, argv);
}
