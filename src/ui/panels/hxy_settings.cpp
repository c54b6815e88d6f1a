/*
 * Defines the Histogram and XY settings window. Three channel lists sit side by side; below them
 * are the bin count, the manual-range check box with its hidden Min and Max fields, and Exit. All
 * positions are derived from the list size and the gap.
 */
#include "ui/panels/hxy_settings.h"

#include "ui/ids.h"

namespace ui {

using platform::Kind;

namespace {

// Each list is 150 by 200 px.
constexpr int kListWidth = 150;
constexpr int kListHeight = 200;
constexpr int kListTop = 34;
constexpr int kGap = 16;
// The lower row starts 24 px under the lists: 34 + 200 + 24 = 258.
constexpr int kLowerTop = kListTop + kListHeight + 24;

// A channel list in the top row at the given x.
platform::CtrlDef list(int id, std::string_view label, int left, std::string_view callback) {
    return {.id = id,
            .kind = Kind::ListBox,
            .label = label,
            .rect = {left, kListTop, kListWidth, kListHeight},
            .callback = callback};
}

// A Min or Max field at y 320 with one decimal, hidden until shown.
platform::CtrlDef limit(int id, std::string_view label, int left, std::string_view callback) {
    return {.id = id,
            .kind = Kind::Numeric,
            .label = label,
            .rect = {left, kLowerTop + 62, 110, 24},
            .callback = callback,
            .isDouble = true,
            .precision = 1,
            .visible = false};
}

}  // namespace

// The window is 3 × 150 + 4 × 16 = 514 px wide and 258 + 140 = 398 px high. The lists start at x
// 16, 182 and 348, and Exit sits at x 450, 16 px in from the right edge.
platform::PanelDef hxySettingsPanelDef() {
    constexpr int left = kGap;
    constexpr int width = 3 * kListWidth + 4 * kGap;
    return {
        .id = PANEL_10,
        .title = "Hystogram XY settings",
        .width = width,
        .height = kLowerTop + 140,
        .controls =
            {
                list(PANEL_10_LST, "Hystogram Channel", left, "lst1"),
                list(PANEL_10_XCHN, "X Channel", left + kListWidth + kGap, "xchn1"),
                list(PANEL_10_YCHN, "Y Channel", left + 2 * (kListWidth + kGap), "ychn1"),
                {.id = PANEL_10_DIV,
                 .kind = Kind::Numeric,
                 .label = "Div",
                 .rect = {left, kLowerTop + 18, 80, 24},
                 .callback = "div1",
                 .minValue = kHxyMinDivisions,
                 .maxValue = kHxyMaxDivisions,
                 .initial = 10},
                {.id = PANEL_10_AM,
                 .kind = Kind::CheckBox,
                 .label = "Manual Max/Min",
                 .rect = {left + 110, kLowerTop + 18, 150, 24},
                 .callback = "manmax"},
                limit(PANEL_10_MINH, "Min", left, "minh1"),
                limit(PANEL_10_MAXH, "Max", left + 130, "maxh1"),
                {.id = PANEL_10_EXITHISTO,
                 .kind = Kind::PictureButton,
                 .label = "Exit",
                 .rect = {width - kGap - 48, kLowerTop + 56, 48, 48},
                 .callback = "exithxy",
                 .image = "exit"},
                {.id = PANEL_10_MSGTXT, .kind = Kind::TextMessage, .rect = {left + 280, kLowerTop + 18, 1, 1},
                 .visible = false},
                {.id = PANEL_10_DECORATION, .kind = Kind::Decoration, .rect = {left + 280, kLowerTop + 40, 1, 1},
                 .visible = false},
            },
        .closeQuits = true,
        .closeControl = PANEL_10_EXITHISTO,
    };
}

}  // namespace ui
