// Placeholder until the main menu is built.
#include "core/main_menu.h"

namespace core {

int main(int, char**) { return 0; }

}  // namespace core
