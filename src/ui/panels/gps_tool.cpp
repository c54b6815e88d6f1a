/*
 * Defines four GPS panels as data: the GPS unit tool, its fix editor, the circuit database and the
 * satellite map view. Two local helpers build the repeated shapes: readout makes a hidden text
 * message whose label and text are the same placeholder, and picture makes a picture button that
 * is visible unless told otherwise. Many controls are declared hidden and every timer is declared
 * disabled, so each panel first appears with only a few controls live.
 */
#include "ui/panels/gps_tool.h"

#include "ui/ids.h"

namespace ui {

using platform::Kind;

namespace {

// The label doubles as the starting text, and the readout starts hidden.
platform::CtrlDef readout(int id, std::string_view text, platform::Rect rect) {
    return {.id = id, .kind = Kind::TextMessage, .label = text, .rect = rect, .text = text, .visible = false};
}

// visible defaults to true; the GPS tool and the fix editor pass false for most of their picture
// buttons.
platform::CtrlDef picture(int id, std::string_view label, std::string_view image, platform::Rect rect,
                          std::string_view callback, bool visible = true) {
    return {.id = id,
            .kind = Kind::PictureButton,
            .label = label,
            .rect = rect,
            .callback = callback,
            .image = image,
            .visible = visible};
}

}  // namespace

platform::PanelDef gpsToolPanel() {
    // Two pictures share the rect 20,20,180,180, and only gps_unit starts visible. The five
    // readouts step down 26 px from 240 to 344. The circuit list, both picture buttons and the
    // LEDs start hidden, leaving the unit name, CONNECT and EXIT, and the timer starts disabled.
    platform::PanelDef def{
        .id = GPSTOOL,
        .title = "GPS-TOOL",
        .width = 660,
        .height = 420,
        .controls =
            {
                {.id = GPSTOOL_CANVAS, .kind = Kind::Picture, .rect = {20, 20, 180, 180}, .image = "gps_unit"},
                {.id = GPSTOOL_CANVAS_2,
                 .kind = Kind::Picture,
                 .rect = {20, 20, 180, 180},
                 .image = "gps_unit_live",
                 .visible = false},
                {.id = GPSTOOL_VN,
                 .kind = Kind::TextMessage,
                 .label = "UNIT",
                 .rect = {20, 206, 180, 22},
                 .text = " ",
                 .accessibleName = "UNIT"},
                readout(GPSTOOL_LAT, "Lat: ---,------  deg", {20, 240, 260, 22}),
                readout(GPSTOOL_LONG, "Long: --,------ deg", {20, 266, 260, 22}),
                readout(GPSTOOL_GPSSPEED, "Speed: ---  kph", {20, 292, 260, 22}),
                readout(GPSTOOL_HEAD, "Heading: ---  deg", {20, 318, 260, 22}),
                readout(GPSTOOL_ALT, "Alt: ---  m", {20, 344, 260, 22}),
                {.id = GPSTOOL_CIRCLIST,
                 .kind = Kind::Table,
                 .label = "CIRCUITS",
                 .rect = {220, 20, 394, 200},
                 .callback = "gpslist",
                 .indicator = true,
                 .rows = 8,
                 .columns = 3,
                 .visible = false},
                picture(GPSTOOL_CIRDATABASE, "CIRCUIT DATABASE", "gps_database", {220, 244, 48, 48}, "Opendatabase", false),
                picture(GPSTOOL_GOOGLE, "SATELLITE MAP", "gps_satellite_map", {280, 244, 48, 48}, "goog", false),
                {.id = GPSTOOL_SEND,
                 .kind = Kind::CommandButton,
                 .label = "CONNECT",
                 .rect = {400, 366, 120, 34},
                 .callback = "gpsconnect"},
                {.id = GPSTOOL_EXIT,
                 .kind = Kind::CommandButton,
                 .label = "EXIT",
                 .rect = {530, 366, 110, 34},
                 .callback = "exitgpstool"},
                {.id = GPSTOOL_GPSTIMER,
                 .kind = Kind::Timer,
                 .callback = "gpscon",
                 .interval = 0.3,
                 .enabled = false},
            },
    };
    // The satellite LEDs in a row under the circuit list.
    for (int n = 1; n <= 7; ++n)
        def.controls.push_back({.id = gpsSatelliteLed(n),
                                .kind = Kind::Led,
                                .rect = {350 + 24 * (n - 1), 262, 16, 16},
                                .visible = false,
                                .accessibleName = "SATELLITES " + std::to_string(n)});
    // LED n sits at x = 350 + 24 * (n - 1), so LED 7 spans 494 to 510, and its 16 px box from 262
    // to 278 lies within the 244 to 292 height of the picture buttons; because they are pushed
    // after the braced list, the LEDs come last in def.controls.
    return def;
}

// The four arrows form a cross 46 px from a centre cell at 262,242: north at top 196, south at top
// 288, west at left 216 and east at left 308.
platform::PanelDef gpsFixPanel() {
    // arrow turns a compass bearing into an image: degrees / 90 indexes names, so 0 gives north,
    // 90 east, 180 south and 270 west; only those four bearings fall inside the array, and every
    // arrow starts hidden.
    auto arrow = [](int id, std::string_view label, int degrees, platform::Rect rect, std::string_view cb) {
        static constexpr std::string_view names[] = {"gps_arrow_north", "gps_arrow_east", "gps_arrow_south",
                                                     "gps_arrow_west"};
        return picture(id, label, names[degrees / 90], rect, cb, false);
    };
    // Only the circuit name field, the CIRCUIT DATABASE button and EXIT start visible; the points
    // table, the heading knob (0 to 359), the arrows, the zoom buttons, the map view and SAVE
    // start hidden, and the timer starts disabled.
    return {
        .id = PANEL_17,
        .title = "GPS FIX EDIT",
        .width = 870,
        .height = 460,
        .controls =
            {
                {.id = PANEL_17_CNAME,
                 .kind = Kind::String,
                 .label = "CIRCUIT",
                 .rect = {20, 34, 380, 26},
                 .indicator = true,
                 .text = " "},
                {.id = PANEL_17_GPSDET,
                 .kind = Kind::Table,
                 .label = "POINTS",
                 .rect = {20, 76, 410, 90},
                 .callback = "chgfix",
                 .rows = 3,
                 .columns = 4,
                 .visible = false},
                {.id = PANEL_17_HEAD,
                 .kind = Kind::Numeric,
                 .label = "HEADING",
                 .rect = {40, 200, 130, 130},
                 .callback = "chghead",
                 .numStyle = platform::NumStyle::Knob,
                 .minValue = 0,
                 .maxValue = 359,
                 .visible = false},
                arrow(PANEL_17_UP, "NORTH", 0, {262, 196, 44, 44}, "up"),
                arrow(PANEL_17_DOWN, "SOUTH", 180, {262, 288, 44, 44}, "down"),
                arrow(PANEL_17_RIGHT, "EAST", 90, {308, 242, 44, 44}, "right"),
                arrow(PANEL_17_LEFT, "WEST", 270, {216, 242, 44, 44}, "lefts"),
                picture(PANEL_17_ZOOM, "ZOOM IN", "tool_zoom_in", {372, 200, 40, 40}, "plus", false),
                picture(PANEL_17_ZOOMM, "ZOOM OUT", "tool_zoom_out", {372, 248, 40, 40}, "minus", false),
                picture(PANEL_17_CIRDATABASE, "CIRCUIT DATABASE", "gps_database", {372, 296, 40, 40}, "Opendatabase2"),
                {.id = PANEL_17_WEBBROWSER,
                 .kind = Kind::WebView,
                 .label = "MAP",
                 .rect = {450, 20, 400, 400},
                 .visible = false},
                {.id = PANEL_17_SAVEGPSFIX,
                 .kind = Kind::CommandButton,
                 .label = "SAVE",
                 .rect = {20, 386, 120, 34},
                 .callback = "savefix",
                 .visible = false},
                {.id = PANEL_17_EXITGPSEDIT,
                 .kind = Kind::CommandButton,
                 .label = "EXIT",
                 .rect = {310, 386, 120, 34},
                 .callback = "exitedit"},
                {.id = PANEL_17_LLTIMER,
                 .kind = Kind::Timer,
                 .callback = "llchange",
                 .interval = 0.1,
                 .enabled = false},
            },
    };
}

// The table's size comes from kGpsDatabaseRows and kGpsDatabaseColumns, 100 by 12; COPY TO FIX
// EDITOR and SAVE start hidden, while SATELLITE MAP and EXIT show at once.
platform::PanelDef gpsDatabasePanel() {
    return {
        .id = GPSDATAB,
        .title = "CIRCUIT DATABASE",
        .width = 1200,
        .height = 600,
        .controls =
            {
                {.id = GPSDATAB_CIRCLIST,
                 .kind = Kind::Table,
                 .label = "CIRCUITS",
                 .rect = {20, 20, 1160, 480},
                 .callback = "gpscircuits",
                 .rows = kGpsDatabaseRows,
                 .columns = kGpsDatabaseColumns},
                picture(GPSDATAB_GOOGLE, "SATELLITE MAP", "gps_satellite_map", {20, 524, 48, 48}, "goog2"),
                picture(GPSDATAB_LFIX, "COPY TO FIX EDITOR", "gps_unit", {80, 524, 48, 48}, "lfix", false),
                {.id = GPSDATAB_SAVE,
                 .kind = Kind::CommandButton,
                 .label = "SAVE",
                 .rect = {930, 532, 120, 34},
                 .callback = "savegpscirc",
                 .visible = false},
                {.id = GPSDATAB_EXIT,
                 .kind = Kind::CommandButton,
                 .label = "EXIT",
                 .rect = {1060, 532, 120, 34},
                 .callback = "exitgpscirc"},
            },
    };
}

platform::PanelDef gpsMapPanel() {
    // Unlike the fix editor's arrow, this one takes the image name directly and leaves the button
    // visible.
    auto arrow = [](int id, std::string_view label, std::string_view image, platform::Rect rect,
                    std::string_view cb) { return picture(id, label, image, rect, cb); };
    // The arrows form a cross around the cell from 704 to 748 across and 108 to 152 down, whose
    // centre 726,130 is also the centre of the 16 px MOVING LED at 718,122; the timer starts
    // disabled.
    return {
        .id = GMAP,
        .title = "SATELLITE MAP",
        .width = 820,
        .height = 500,
        .controls =
            {
                {.id = GMAP_CNAME,
                 .kind = Kind::TextMessage,
                 .label = "CIRCUIT",
                 .rect = {20, 16, 600, 24},
                 .text = " ",
                 .accessibleName = "CIRCUIT"},
                {.id = GMAP_WEBBROWSER1, .kind = Kind::WebView, .label = "MAP", .rect = {20, 70, 602, 402}},
                arrow(GMAP_UP_2, "NORTH", "gps_arrow_north", {704, 60, 44, 44}, "up2"),
                arrow(GMAP_DOWN_2, "SOUTH", "gps_arrow_south", {704, 156, 44, 44}, "down2"),
                arrow(GMAP_RIGHT_2, "EAST", "gps_arrow_east", {752, 108, 44, 44}, "right2"),
                arrow(GMAP_LEFT_2, "WEST", "gps_arrow_west", {656, 108, 44, 44}, "left2"),
                {.id = GMAP_LED, .kind = Kind::Led, .rect = {718, 122, 16, 16}, .accessibleName = "MOVING"},
                picture(GMAP_ZP, "ZOOM IN", "tool_zoom_in", {672, 240, 40, 40}, "zplus"),
                picture(GMAP_ZM, "ZOOM OUT", "tool_zoom_out", {740, 240, 40, 40}, "zminus"),
                {.id = GMAP_EXIT,
                 .kind = Kind::CommandButton,
                 .label = "OK",
                 .rect = {666, 438, 120, 34},
                 .callback = "exgoog"},
                {.id = GMAP_LLTIMER, .kind = Kind::Timer, .callback = "llchange2", .interval = 0.1, .enabled = false},
            },
    };
}

}  // namespace ui
