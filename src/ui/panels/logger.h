// The logger screens: the Connect List (PANEL_4), the CONNECT panel (PANEL_6) and the BLUETOOTH SETUP
// popup (BTSETUP).
#pragma once

#include "platform/resource.h"

namespace ui {

enum ConnectListControl {
    PANEL_4_CLIENTABLE = 1,
    PANEL_4_TEXTMSG,
    PANEL_4_EXCON,
    PANEL_4_TITLE,
};

enum LoggerControl {
    PANEL_6_UTIMER = 1,
    PANEL_6_UPDATEUBOX,
    PANEL_6_OFFLOADUBOX,
    PANEL_6_RESET,
    PANEL_6_AX,
    PANEL_6_AY,
    PANEL_6_SAMPLING,
    PANEL_6_DRIVER,
    PANEL_6_CIRCUIT,
    PANEL_6_UCOMMENT,
    PANEL_6_EXUBC,
    PANEL_6_BT,
    PANEL_6_CAM,
    PANEL_6_GPST,
    PANEL_6_FS,
    PANEL_6_UBOXD,
    PANEL_6_SN,
    PANEL_6_VN,
    PANEL_6_TOTRUN,
    PANEL_6_ROFF,
    PANEL_6_PICTURE,
    PANEL_6_PICTURE_GYRO,
    PANEL_6_BAR,
    PANEL_6_DECORATION,
    PANEL_6_DECORATION_2,
    PANEL_6_DECORATION_3,
};

enum BtSetupControl {
    BTSETUP_CHGPIN = 1,
    BTSETUP_CHGNAME,
    BTSETUP_EXIT,
};

platform::PanelDef connectListPanel();
platform::PanelDef loggerPanel();
platform::PanelDef btSetupPanel();

}  // namespace ui
