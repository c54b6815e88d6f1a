// The HELP panel: one help picture and its Exit button, shown as a modal popup.
#pragma once

#include "platform/resource.h"

namespace ui {

enum HelpControl {
    HELP_IMAGE = 1,
    HELP_EXITHELP,
};

platform::PanelDef helpPanel();

}  // namespace ui
