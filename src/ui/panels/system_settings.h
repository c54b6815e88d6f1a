// The CONFIG SET panel PANEL_13: the device table with its ports, the J-box and GPS ports, the camera,
// language, units and colours, the port scan and the exit.
#pragma once

#include "platform/resource.h"

namespace ui {

enum SystemSettingsControl {
    PANEL_13_CLIENTS = 1,
    PANEL_13_JBOX,
    PANEL_13_GPS,
    PANEL_13_CAMERA,
    PANEL_13_CAMDELAY,
    PANEL_13_LANG,
    PANEL_13_MPH,
    PANEL_13_OUTDOOR,
    PANEL_13_TONE,
    PANEL_13_UPCOMS,
    PANEL_13_CHK,
    PANEL_13_EXIP,
    PANEL_13_CHNLIST,
    PANEL_13_NEWCHN,
    PANEL_13_ADD,
    PANEL_13_TONE_CAPTION,  // the name beside the compare-colour picture
};

// The device table: column 1 the port ring, column 2 the device name.
constexpr int kClientPortColumn = 1;
constexpr int kClientNameColumn = 2;

platform::PanelDef systemSettingsPanel();

}  // namespace ui
