// The program's user-interface resource: every panel and menu bar definition.
#pragma once

#include <vector>

namespace ui {

// Registers every panel and menu bar definition with the run-time; call once before the first load.
void registerPanels();
// The ids of the panel definitions that registerPanels() registers.
std::vector<int> panelIds();

}  // namespace ui
