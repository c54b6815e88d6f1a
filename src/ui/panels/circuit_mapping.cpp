/*
 * Defines the Circuit Mapping panel PANEL_8, 884 by 644. A framed 616 px square map graph fills
 * the left side, and on the right an upper box holds picture buttons and check boxes while a lower
 * box holds sliders and the circuit distance field. pictureButton places a button by column index
 * and top, and slider places a slide-style double field by row index, so changing the constants
 * moves whole groups.
 */
#include "ui/panels/circuit_mapping.h"

#include "ui/ids.h"

namespace ui {

using platform::Kind;
using platform::NumStyle;

namespace {

// Buttons are 64 wide in columns 72 apart, which leaves 8 px between them; the first column starts
// 10 px inside the upper box at 644, and the third ends at 862, inside the box's right edge at
// 876.
constexpr int kButton = 64;
constexpr int kColumns[] = {654, 726, 798};  // picture buttons, three to a row
constexpr int kSliderLeft = 654;
constexpr int kSliderWidth = 208;
// Slider row r has its top at 296 + 56 * r: row 4 (DEF) starts at 520, and the distance field on
// row 5 starts at 576 and ends at 602, within the lower box's bottom at 636.
constexpr int kSliderTop = 296;  // first slider; each caption sits above its slider
constexpr int kSliderPitch = 56;

// column is an index into kColumns, from 0 to 2.
platform::CtrlDef pictureButton(int id, const char* label, const char* image, int column, int top,
                                const char* callback) {
    return {.id = id,
            .kind = Kind::PictureButton,
            .label = label,
            .rect = {kColumns[column], top, kButton, kButton},
            .callback = callback,
            .image = image};
}

// step becomes the field's increment and precision its number of digits shown; every slider is a
// double in slide style.
platform::CtrlDef slider(int id, const char* label, int row, double min, double max, double step,
                         int precision, double initial, const char* callback) {
    return {.id = id,
            .kind = Kind::Numeric,
            .label = label,
            .rect = {kSliderLeft, kSliderTop + row * kSliderPitch, kSliderWidth, 26},
            .callback = callback,
            .isDouble = true,
            .numStyle = NumStyle::Slide,
            .minValue = min,
            .maxValue = max,
            .increment = step,
            .precision = precision,
            .initial = initial};
}

}  // namespace

platform::PanelDef circuitMappingPanel() {
    // The check boxes end at 654 + 136 = 790, just left of the third column at 798, so EXIT can
    // share their rows from top 180 to 244; the whole upper group stays inside the box, which ends
    // at 8 + 254 = 262.
    return {
        .id = PANEL_8,
        .title = "Circuit Mapping",
        .width = 884,
        .height = 644,
        .controls =
            {
                {.id = PANEL_8_DECORATION, .kind = Kind::Decoration, .rect = {8, 8, 628, 628}},
                {.id = PANEL_8_DECORATION_3, .kind = Kind::Decoration, .rect = {644, 8, 232, 254}},
                {.id = PANEL_8_DECORATION_4, .kind = Kind::Decoration, .rect = {644, 270, 232, 366}},
                // The map; its cursor and double-click events belong to the map views.
                {.id = PANEL_8_GRAPH_CRC,
                 .kind = Kind::Graph,
                 .rect = {14, 14, 616, 616},
                 .callback = "UpdateCircMarker",
                 .cursors = 2,
                 .snapCursors = true,
                 .equalAspect = true,
                 .accessibleName = "Circuit Map"},
                pictureButton(PANEL_8_APP, "App", "circuit_open", 0, 18, "app"),
                pictureButton(PANEL_8_CLOSEC, "Close", "circuit_close", 1, 18, "Closecirc"),
                pictureButton(PANEL_8_APP_2, "Adjust", "circuit_adjust", 2, 18, "adj"),
                pictureButton(PANEL_8_SDEF, "Sectors", "circuit_sectors", 0, 92, "sdef"),
                pictureButton(PANEL_8_SAVEC, "Save", "save", 1, 92, "savec"),
                pictureButton(PANEL_8_LOADC, "Open", "load", 2, 92, "loadc"),
                pictureButton(PANEL_8_EXIT_C_1, "Exit", "exit", 2, 180, "exit_c_1"),
                {.id = PANEL_8_INVAY,
                 .kind = Kind::CheckBox,
                 .label = "Invert Ay",
                 .rect = {654, 184, 136, 24},
                 .callback = "invertc"},
                {.id = PANEL_8_CWISE,
                 .kind = Kind::CheckBox,
                 .label = "AntiClockwise",
                 .rect = {654, 216, 136, 24},
                 .callback = "awise"},
                slider(PANEL_8_AYS, "GAIN", 0, 0.2, 1.8, 0.01, 2, 1.0044692737430168, "def"),
                slider(PANEL_8_AYS_2, "OFFSET", 1, -0.5, 0.5, 0.001, 3, 0, "corr"),
                slider(PANEL_8_ALPHA, "ROT", 2, -3.14, 3.14, 0.05, 2, 0, "rotate"),
                slider(PANEL_8_ALPHA_2, "ROT", 3, -3.14, 3.14, 0.05, 2, 0, "rotate2"),
                slider(PANEL_8_CINVC, "DEF", 4, 0.5, 1.5, 0.001, 3, 1, "corr3"),
                {.id = PANEL_8_CIRCDIST,
                 .kind = Kind::Numeric,
                 .label = "Circuit Distance",
                 .rect = {kSliderLeft, kSliderTop + 5 * kSliderPitch, 130, 26},
                 .isDouble = true,
                 .minValue = 0,
                 .maxValue = 9000,
                 .increment = 1,
                 .initial = 0},
            },
    };
}

}  // namespace ui
