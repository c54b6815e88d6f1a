// The GPS unit tool GPSTOOL ("GPS-TOOL") and its fix editor PANEL_17 ("GPS FIX EDIT"). The database and
// satellite map buttons carry no callback here and stay hidden until those screens are part of the
// program.
#pragma once

#include "platform/resource.h"

namespace ui {

enum GpsToolControl {
    GPSTOOL_SEND = 1,
    GPSTOOL_EXIT,
    GPSTOOL_CIRCLIST,
    GPSTOOL_CIRDATABASE,
    GPSTOOL_GOOGLE,
    GPSTOOL_LAT,
    GPSTOOL_LONG,
    GPSTOOL_GPSSPEED,
    GPSTOOL_HEAD,
    GPSTOOL_ALT,
    GPSTOOL_VN,
    GPSTOOL_NS1,
    GPSTOOL_NS2,
    GPSTOOL_NS3,
    GPSTOOL_NS4,
    GPSTOOL_NS5,
    GPSTOOL_NS6,
    GPSTOOL_NS7,
    GPSTOOL_CANVAS,
    GPSTOOL_CANVAS_2,
    GPSTOOL_GPSTIMER,
};

// The satellite LED n (1 to 7).
constexpr int gpsSatelliteLed(int n) { return GPSTOOL_NS1 + n - 1; }

enum GpsFixControl {
    PANEL_17_GPSDET = 1,
    PANEL_17_CNAME,
    PANEL_17_HEAD,
    PANEL_17_UP,
    PANEL_17_DOWN,
    PANEL_17_RIGHT,
    PANEL_17_LEFT,
    PANEL_17_ZOOM,
    PANEL_17_ZOOMM,
    PANEL_17_WEBBROWSER,
    PANEL_17_SAVEGPSFIX,
    PANEL_17_EXITGPSEDIT,
    PANEL_17_CIRDATABASE,
    PANEL_17_LLTIMER,
};

platform::PanelDef gpsToolPanel();
platform::PanelDef gpsFixPanel();

}  // namespace ui
