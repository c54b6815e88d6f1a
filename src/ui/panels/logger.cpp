/*
 * Defines four panels (the connect list, the logger's CONNECT panel, the Bluetooth setup popup and
 * the file-copy box) as aggregate PanelDefs with their controls written out inline. Four small
 * helpers build the control shapes that repeat: read-only strings, counters, command buttons and
 * live numeric readouts. Each builder returns a complete definition and shares no state with the
 * others.
 */
#include "ui/panels/logger.h"

#include "ui/ids.h"

namespace ui {

using platform::Kind;

namespace {

// A read-only string field that starts with a single space rather than empty.
platform::CtrlDef display(int id, std::string_view label, platform::Rect rect) {
    return {.id = id, .kind = Kind::String, .label = label, .rect = rect, .indicator = true, .text = " "};
}

// A numeric indicator with no callback and no range set, used for run counts.
platform::CtrlDef count(int id, std::string_view label, platform::Rect rect) {
    return {.id = id, .kind = Kind::Numeric, .label = label, .rect = rect, .indicator = true};
}

// Every button is a plain command button; the callback is the only behaviour it carries.
platform::CtrlDef button(int id, std::string_view label, platform::Rect rect, std::string_view callback) {
    return {.id = id, .kind = Kind::CommandButton, .label = label, .rect = rect, .callback = callback};
}

// An indicator that still has a callback, showing a double to three decimals; AX and AY use it
// with "zeroax" and "zeroay".
platform::CtrlDef live(int id, std::string_view label, platform::Rect rect, std::string_view callback) {
    return {.id = id,
            .kind = Kind::Numeric,
            .label = label,
            .rect = rect,
            .callback = callback,
            .indicator = true,
            .isDouble = true,
            .precision = 3};
}

}  // namespace

// The table starts with zero rows and one column, and the message text overlaps it at y 90 to 200.
platform::PanelDef connectListPanel() {
    // Nine rows fit the table; more clients bring a scroll bar.
    return {
        .id = PANEL_4,
        .title = "Connect List",
        .width = 360,
        .height = 340,
        .controls =
            {
                {.id = PANEL_4_TITLE,
                 .kind = Kind::TextMessage,
                 .label = "CLIENTS",
                 .rect = {30, 12, 300, 20},
                 .text = "CLIENTS"},
                {.id = PANEL_4_CLIENTABLE,
                 .kind = Kind::Table,
                 .rect = {30, 36, 300, 236},
                 .callback = "Connecting",
                 .indicator = true,
                 .rows = 0,
                 .columns = 1},
                {.id = PANEL_4_TEXTMSG,
                 .kind = Kind::TextMessage,
                 .label = "",
                 .rect = {30, 90, 300, 110},
                 .text = " "},
                button(PANEL_4_EXCON, "EXIT", {260, 290, 70, 32}, "exitcon"),
            },
    };
}

// Three frames group the controls: a top strip (y 10 to 72) holds the four identity fields, the
// left box holds the run settings and counts, and the right box holds the two pictures, the AX/AY
// readouts and the tool buttons. Both pictures share one rectangle, one over the other. DRIVER and
// CIRCUIT accept at most 11 characters, and the comment at most 200. Sampling maps Low to 0 and
// High to 1. The 0 to 100 slider is an indicator, and the 0.3 s timer starts disabled.
platform::PanelDef loggerPanel() {
    // The BT and GPS buttons start hidden; the connection shows them by the logger's firmware.
    return {
        .id = PANEL_6,
        .title = "CONNECT",
        .width = 720,
        .height = 480,
        .controls =
            {
                {.id = PANEL_6_DECORATION, .kind = Kind::Decoration, .rect = {12, 10, 696, 62}},
                display(PANEL_6_SN, "SERIAL", {24, 38, 120, 24}),
                display(PANEL_6_VN, "FIRMWARE", {156, 38, 120, 24}),
                display(PANEL_6_UBOXD, "DATE", {288, 38, 120, 24}),
                display(PANEL_6_FS, "FLASH", {420, 38, 150, 24}),

                {.id = PANEL_6_DECORATION_2, .kind = Kind::Decoration, .rect = {12, 82, 330, 236}},
                {.id = PANEL_6_DRIVER,
                 .kind = Kind::String,
                 .label = "DRIVER",
                 .rect = {28, 112, 180, 26},
                 .callback = "drv",
                 .maxLength = 11},
                {.id = PANEL_6_CIRCUIT,
                 .kind = Kind::String,
                 .label = "CIRCUIT",
                 .rect = {28, 166, 180, 26},
                 .callback = "circ",
                 .maxLength = 11},
                {.id = PANEL_6_SAMPLING,
                 .kind = Kind::Ring,
                 .label = "SAMPLING",
                 .rect = {28, 220, 180, 26},
                 .callback = "smp",
                 .items = {{"Low", 0}, {"High", 1}}},
                button(PANEL_6_UPDATEUBOX, "UPDATE", {222, 218, 104, 30}, "update"),
                count(PANEL_6_TOTRUN, "TOTAL RUNS", {28, 276, 90, 26}),
                count(PANEL_6_ROFF, "TO OFFLOAD", {132, 276, 90, 26}),
                button(PANEL_6_RESET, "RESET", {236, 274, 90, 30}, "resubox"),

                {.id = PANEL_6_DECORATION_3, .kind = Kind::Decoration, .rect = {354, 82, 354, 236}},
                {.id = PANEL_6_PICTURE,
                 .kind = Kind::Picture,
                 .rect = {370, 94, 150, 150},
                 .image = "logger_axes"},
                {.id = PANEL_6_PICTURE_GYRO,
                 .kind = Kind::Picture,
                 .rect = {370, 94, 150, 150},
                 .image = "logger_gyro"},
                live(PANEL_6_AX, "AX", {540, 118, 150, 30}, "zeroax"),
                live(PANEL_6_AY, "AY", {540, 184, 150, 30}, "zeroay"),
                button(PANEL_6_BT, "BLUETOOTH", {370, 268, 100, 34}, "btsetup"),
                button(PANEL_6_GPST, "GPS", {480, 268, 100, 34}, "gpstool"),
                button(PANEL_6_CAM, "VIDEO", {590, 268, 100, 34}, "camoffload"),

                {.id = PANEL_6_UCOMMENT,
                 .kind = Kind::String,
                 .label = "COMMENT",
                 .rect = {24, 352, 546, 26},
                 .maxLength = 200},
                button(PANEL_6_OFFLOADUBOX, "OFFLOAD", {584, 348, 124, 34}, "offload"),
                {.id = PANEL_6_BAR,
                 .kind = Kind::Numeric,
                 .rect = {24, 398, 546, 22},
                 .indicator = true,
                 .isDouble = true,
                 .numStyle = platform::NumStyle::Slide,
                 .minValue = 0,
                 .maxValue = 100},
                button(PANEL_6_EXUBC, "EXIT", {608, 432, 100, 34}, "exubcon"),
                {.id = PANEL_6_UTIMER,
                 .kind = Kind::Timer,
                 .callback = "utmcon",
                 .interval = 0.3,
                 .enabled = false},
            },
    };
}

// Three 80 px buttons at lefts 24, 120 and 216: 16 px gaps and a 24 px margin on each side of the
// 320 px panel.
platform::PanelDef btSetupPanel() {
    return {
        .id = BTSETUP,
        .title = "BLUETOOTH SETUP",
        .width = 320,
        .height = 120,
        .controls =
            {
                button(BTSETUP_CHGPIN, "PIN", {24, 40, 80, 36}, "chgpin"),
                button(BTSETUP_CHGNAME, "NAME", {120, 40, 80, 36}, "chgname"),
                button(BTSETUP_EXIT, "EXIT", {216, 40, 80, 36}, "exitbt"),
            },
    };
}

// A box with just one text line that starts as a space; it has no buttons and no callbacks.
platform::PanelDef fileCopyPanel() {
    return {
        .id = FILECOPY,
        .title = "FILE COPY",
        .width = 360,
        .height = 90,
        .controls =
            {
                {.id = FILECOPY_TEXT,
                 .kind = Kind::TextMessage,
                 .label = "",
                 .rect = {20, 30, 320, 30},
                 .text = " "},
            },
    };
}

}  // namespace ui
