/*
 * Defines the DATA BROWSER panel DATA, 800 by 580. A data path field and the year, circuit and day
 * rings run along the top, with the drivers table below them, then a strip of five summary
 * captions over their values, a comment box with its save button, video and GPS pictures, and the
 * TEST DATA and EXIT buttons. The panel is marked closeQuits and names DATA_SKIPINFO as its close
 * control.
 */
#include "ui/panels/data_browser.h"

#include "ui/ids.h"

namespace ui {

using platform::Kind;

namespace {

// Captions start at 372 and are 20 high, and values start 22 lower at 394 and end at 418; pairs
// sit 120 apart and are 110 wide, leaving 10 px gaps, so the fifth pair, at 520, ends at 630.
constexpr int kSummaryTop = 372;
constexpr int kSummaryWidth = 110;

platform::CtrlDef summaryLabel(int id, std::string_view text, int left) {
    return {
        .id = id, .kind = Kind::TextMessage, .label = text, .rect = {left, kSummaryTop, kSummaryWidth, 20}};
}

// Each value starts with an empty label and a single space as its text, and names its own
// callback.
platform::CtrlDef summaryValue(int id, int left, std::string_view callback) {
    return {.id = id,
            .kind = Kind::TextMessage,
            .label = "",
            .rect = {left, kSummaryTop + 22, kSummaryWidth, 24},
            .callback = callback,
            .text = " "};
}

}  // namespace

// The VIDEO and GPS pictures share the value row's top of 394, right of the strip; the column at
// 650 then holds SAVE at 430, TEST DATA at 480 and EXIT at 530, whose bottom at 560 lies inside
// the 580-high panel. The comment box takes at most kDataCommentLength (200) characters.
platform::PanelDef dataBrowserPanel() {
    // The table's place and size follow the drivers listed; the program sets them at every build.
    return {
        .id = DATA,
        .title = "DATA BROWSER",
        .width = 800,
        .height = 580,
        .controls =
            {
                {.id = DATA_DPATH,
                 .kind = Kind::String,
                 .label = "Data Path",
                 .rect = {20, 30, 240, 24},
                 .callback = "selpath",
                 .indicator = true},
                {.id = DATA_YR,
                 .kind = Kind::Ring,
                 .label = "Year",
                 .rect = {290, 30, 100, 24},
                 .callback = "nwyr"},
                {.id = DATA_EVNT,
                 .kind = Kind::Ring,
                 .label = "Circuit",
                 .rect = {410, 30, 190, 24},
                 .callback = "nwevnt"},
                {.id = DATA_DAY,
                 .kind = Kind::Ring,
                 .label = "Day",
                 .rect = {620, 30, 150, 24},
                 .callback = "nwdy"},
                {.id = DATA_DRIVERS,
                 .kind = Kind::Table,
                 .rect = {80, 80, 640, 270},
                 .callback = "Read",
                 .indicator = true,
                 .rows = 1,
                 .columns = 1},
                summaryLabel(DATA_TEXTMSG, "N. LAPS", 40),
                summaryLabel(DATA_TEXTMSG_2, "BEST LAP", 160),
                summaryLabel(DATA_TEXTMSG_3, "DRIVER", 280),
                summaryLabel(DATA_TEXTMSG_4, "TIME", 400),
                summaryLabel(DATA_TEXTMSG_6, "RPM", 520),
                summaryValue(DATA_TEXTMSG1, 40, "modlap"),
                summaryValue(DATA_TEXTMSG2, 160, "modbestlap"),
                summaryValue(DATA_TEXTMSG3, 280, "modriver"),
                summaryValue(DATA_TEXTMSG4, 400, "modtime"),
                summaryValue(DATA_TEXTMSG6, 520, "modmaxrpm"),
                {.id = DATA_FILECOMMENT,
                 .kind = Kind::TextBox,
                 .rect = {40, 430, 590, 100},
                 .callback = "newcomment",
                 .maxLength = kDataCommentLength},
                {.id = DATA_SAVECOMMENT,
                 .kind = Kind::PictureButton,
                 .label = "SAVE",
                 .rect = {650, 430, 60, 40},
                 .callback = "savecomment",
                 .image = "save"},
                {.id = DATA_VIDEOINFO,
                 .kind = Kind::Picture,
                 .label = "VIDEO",
                 .rect = {650, 394, 50, 24},
                 .image = "video"},
                {.id = DATA_GPSINFO,
                 .kind = Kind::Picture,
                 .label = "GPS",
                 .rect = {715, 394, 50, 24},
                 .image = "gps"},
                {.id = DATA_TESTDATA,
                 .kind = Kind::CommandButton,
                 .label = "TEST DATA",
                 .rect = {650, 480, 120, 30},
                 .callback = "tdata"},
                {.id = DATA_SKIPINFO,
                 .kind = Kind::CommandButton,
                 .label = "EXIT",
                 .rect = {650, 530, 120, 30},
                 .callback = "Skipinfo"},
            },
        .closeQuits = true,
        .closeControl = DATA_SKIPINFO,
    };
}

}  // namespace ui
