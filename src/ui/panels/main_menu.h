// The main menu panel PANEL_5: the four roads (logger, J-box tool, data analysis, system settings) and QUIT.
#pragma once

#include "platform/resource.h"

namespace ui {

enum MainMenuControl {
    PANEL_5_DECORATION = 1,
    PANEL_5_DECORATION_2,
    PANEL_5_PICTURE,
    PANEL_5_ECU,
    PANEL_5_JBT,
    PANEL_5_DATANALYS,
    PANEL_5_CONFIGCOM,
    PANEL_5_QUIT,
};

platform::PanelDef mainMenuPanel();

}  // namespace ui
