// The HELP panel: one help picture and its Exit button, shown as a modal popup. The program sizes it to
// the picture and the screen; a picture that cannot be read is named by the line in its place.
#pragma once

#include "platform/resource.h"

namespace ui {

enum HelpControl {
    HELP_IMAGE = 1,
    HELP_EXITHELP,
    HELP_MISSING,
};

platform::PanelDef helpPanel();

}  // namespace ui
