// Internal to the platform layer: shared ownership of registered definitions, so that a live panel or
// menu bar keeps its own definition even if the registry entry is replaced meanwhile.
#pragma once

#include <memory>

#include "platform/resource.h"

namespace platform::detail {

std::shared_ptr<const PanelDef> sharedPanelDef(int id);
std::shared_ptr<const MenuBarDef> sharedMenuBarDef(int id);

}  // namespace platform::detail
