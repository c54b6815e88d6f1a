// The GPS unit tool GPSTOOL ("GPS-TOOL"), its fix editor PANEL_17 ("GPS FIX EDIT"), the circuit
// database GPSDATAB ("CIRCUIT DATABASE") and the satellite map view GMAP ("SATELLITE MAP").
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

enum GpsDatabaseControl {
    GPSDATAB_CIRCLIST = 1,
    GPSDATAB_SAVE,
    GPSDATAB_EXIT,
    GPSDATAB_LFIX,
    GPSDATAB_GOOGLE,
};

enum GpsMapControl {
    GMAP_WEBBROWSER1 = 1,
    GMAP_CNAME,
    GMAP_UP_2,
    GMAP_DOWN_2,
    GMAP_RIGHT_2,
    GMAP_LEFT_2,
    GMAP_LLTIMER,
    GMAP_LED,
    GMAP_ZP,
    GMAP_ZM,
    GMAP_EXIT,
};

constexpr int kGpsDatabaseRows = 100;
constexpr int kGpsDatabaseColumns = 12;

platform::PanelDef gpsToolPanel();
platform::PanelDef gpsFixPanel();
platform::PanelDef gpsDatabasePanel();
platform::PanelDef gpsMapPanel();

}  // namespace ui
