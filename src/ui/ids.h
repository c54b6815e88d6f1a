// Resource ids of every panel and menu bar. Control ids are declared in each panel's own header.
#pragma once

namespace ui {

enum PanelId {
    PANEL_5 = 5,  // main menu
    HELP = 100,
    DATA = 101,      // data browser
    PANEL_13 = 13,   // system settings
    PANEL_3 = 3,     // channel configuration
    PANEL = 1,       // graph panel
    CMAP = 102,      // floating circuit map (child of PANEL)
    PANEL_4 = 4,     // logger Connect List
    PANEL_6 = 6,     // logger CONNECT panel
    BTSETUP = 160,   // logger Bluetooth setup popup
    PANEL_8 = 8,     // circuit mapping
    SERIAL = 130,    // J-box tool
    TPMS = 131,      // tyre-pressure monitor
    FILECOPY = 161,  // video copy in progress
    PANEL_9 = 9,     // Split Lap (child of PANEL)
    PANEL_10 = 10,   // Histogram and XY settings
    VISIO = 26,      // steering overlay (child of PANEL)
    VTPMS = 27,      // tyre-pressure overlay (child of PANEL)
    PANEL_20 = 20,   // live lap replay dashboard
    GPSTOOL = 170,   // GPS unit tool
    PANEL_17 = 17,   // GPS fix editor (child of GPSTOOL)
    GPSDATAB = 171,  // circuit database (child of GPSTOOL)
    GMAP = 172,      // satellite map view
    ADDBAND = 28,    // STRIP MODIFIER (top-level, modeless)
};

enum MenuBarId {
    MENUBAR_3 = 303,  // the J-box tool's menu bar
    SPLITLAP = 309,   // the Split Lap panel's menu bar
};

}  // namespace ui
