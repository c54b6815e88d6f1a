#include "core/main_menu.h"
#include "core/program_registration.h"

int main(int argc, char** argv) {
    core::registerProgram();
    return core::main(argc, argv);
}
