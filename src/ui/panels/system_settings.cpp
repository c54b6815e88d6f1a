/*
 * Builds the CONFIG SET panel definition from one braced list: a device table with a status line
 * and a port-scan button on the left, and two columns of rings, a numeric, a check box, a toggle
 * with its caption and the channel-name controls on the right. The ring helper gives every ring
 * the same size, so the controls line up in the columns at x 350 and 490. Controls given no
 * callback here name none in their definition. The definition is returned by value.
 */
#include "ui/panels/system_settings.h"

#include "ui/ids.h"

namespace ui {

using platform::Kind;

namespace {

// The common size of the rings and of the controls set beside them (the video delay, Outdoor, the
// new channel name), so each row reads evenly.
constexpr int kRingWidth = 120;
constexpr int kRingHeight = 26;
// The right column starts 140 past the left one, leaving 20 pixels between two 120-wide controls.
constexpr int kLeftColumn = 350;
constexpr int kRightColumn = 490;

// Places a ring of the common size at (left, top). Items default to empty, as for JBOX and GPS,
// whose entries are not listed in this definition.
platform::CtrlDef ring(int id, const char* label, int left, int top, const char* callback,
                       std::vector<platform::ItemDef> items = {}) {
    return {.id = id,
            .kind = Kind::Ring,
            .label = label,
            .rect = {left, top, kRingWidth, kRingHeight},
            .callback = callback,
            .items = std::move(items)};
}

}  // namespace

// The table has 30 rows and 2 columns, matching kClientPortColumn and kClientNameColumn. The video
// delay is a double from 0.0 to 3.5 in steps of 0.1 shown to 2 decimals. The VIDEO and Units rings
// map their labels to 0, 1 and 2 and to 0 and 1. The language picture ring holds two pictures.
platform::PanelDef systemSettingsPanel() {
    // The table's height follows the rows the program shows; ten rows fit above the scan button.
    return {
        .id = PANEL_13,
        .title = "CONFIG SET",
        .width = 650,
        .height = 400,
        .controls =
            {
                {.id = PANEL_13_CLIENTS,
                 .kind = Kind::Table,
                 .rect = {20, 20, 300, 260},
                 .callback = "cchange",
                 .rows = 30,
                 .columns = 2},
                {.id = PANEL_13_UPCOMS,
                 .kind = Kind::CommandButton,
                 .label = "Update COMs",
                 .rect = {20, 340, 130, 30},
                 .callback = "updatecomlst"},
                {.id = PANEL_13_CHK, .kind = Kind::TextMessage, .rect = {20, 310, 310, 22}},
                ring(PANEL_13_JBOX, "JBOX", kLeftColumn, 40, "jbselect"),
                ring(PANEL_13_GPS, "GPS", kRightColumn, 40, "gpsselect"),
                ring(PANEL_13_CAMERA, "VIDEO", kLeftColumn, 100, "camselect",
                     {{"OFF", 0}, {"AVI", 1}, {"MP4", 2}}),
                {.id = PANEL_13_CAMDELAY,
                 .kind = Kind::Numeric,
                 .label = "VIDEO DELAY",
                 .rect = {kRightColumn, 100, kRingWidth, kRingHeight},
                 .isDouble = true,
                 .minValue = 0.0,
                 .maxValue = 3.5,
                 .increment = 0.1,
                 .precision = 2},
                ring(PANEL_13_MPH, "Units", kLeftColumn, 160, "mphselect",
                     {{"Kph-degC", 0}, {"Mph-degF", 1}}),
                {.id = PANEL_13_LANG,
                 .kind = Kind::PictureRing,
                 .label = "Language",
                 .rect = {kRightColumn, 152, 60, 40},
                 .callback = "language",
                 .pictures = {"lang_it", "lang_en"}},
                {.id = PANEL_13_OUTDOOR,
                 .kind = Kind::CheckBox,
                 .label = "Outdoor",
                 .rect = {kLeftColumn, 214, kRingWidth, kRingHeight}},
                {.id = PANEL_13_TONE,
                 .kind = Kind::Toggle,
                 .label = "Comp Color",
                 .rect = {kRightColumn, 206, 48, 40},
                 .image = "compare_colour"},
                {.id = PANEL_13_TONE_CAPTION,
                 .kind = Kind::TextMessage,
                 .label = "Comp Color",
                 .rect = {kRightColumn + 54, 216, 90, 20}},
                {.id = PANEL_13_CHNLIST,
                 .kind = Kind::ListBox,
                 .label = "Channel Names",
                 .rect = {kLeftColumn, 280, kRingWidth, 90}},
                {.id = PANEL_13_NEWCHN,
                 .kind = Kind::String,
                 .label = "New Channel Name",
                 .rect = {kRightColumn, 280, kRingWidth, kRingHeight}},
                {.id = PANEL_13_ADD,
                 .kind = Kind::CommandButton,
                 .label = "ADD",
                 .rect = {kRightColumn, 314, 60, kRingHeight}},
                {.id = PANEL_13_EXIP,
                 .kind = Kind::PictureButton,
                 .label = "EXIT",
                 .rect = {570, 330, 56, 50},
                 .callback = "exip",
                 .image = "exit"},
            },
    };
}

}  // namespace ui
