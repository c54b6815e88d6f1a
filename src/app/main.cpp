#include "core/main_menu.h"

int main(int argc, char** argv) { return core::main(argc, argv); }
