/*
 * Builds the channel configuration panel PANEL_3 as plain data. It lays out a grid of kConfigRows
 * rows, each with a check box, a row label and six numeric fields, puts headings over the numeric
 * columns and stacks five picture buttons down the right. kColumns holds each column's place,
 * typed range and accessible name, and rowControl turns one column and a 1-based row into a
 * control whose id comes from configRowControl.
 */
#include "ui/panels/channel_config.h"

#include "ui/ids.h"

namespace ui {

using platform::Kind;

namespace {

// Row r (counting from 1) has its top at 52 + (r - 1) * 30 and is 24 high, which leaves 6 px
// between rows; row 3, for example, spans 112 to 136.
constexpr int kFirstRowTop = 52;
constexpr int kRowPitch = 30;
constexpr int kRowHeight = 24;
// Both heading lines sit above the first row: a sub-heading at 28 is 20 high and ends at 48, and
// row 1 starts below it at 52.
constexpr int kHeadingTop = 6;
constexpr int kSubHeadingTop = 28;
// Buttons are 52 px squares 62 apart, so 10 px separate them; they start 14 px right of the last
// column, which ends at 530 + 66 = 596.
constexpr int kButtonLeft = 610;
constexpr int kButtonSize = 52;
constexpr int kButtonPitch = 62;

struct Column {
    // Must match the entry's position in kColumns, since column() finds an entry by the enum's
    // integer value.
    ConfigColumn column;
    int left;
    int width;
    double min;  // numeric fields: what may be typed
    double max;
    const char* name;  // after the row's channel name, what assistive technology calls the field
};

// Check box, label, then the six integer fields.
constexpr Column kColumns[] = {
    {ConfigColumn::Shown, 14, 22, 0, 0, "shown"},
    {ConfigColumn::Label, 40, 70, 0, 0, ""},
    {ConfigColumn::BandMin, 116, 66, -100, 200, "Min %"},
    {ConfigColumn::BandMax, 188, 66, -100, 200, "Max %"},
    {ConfigColumn::ScaleMin, 272, 84, -99999, 99999, "Min"},
    {ConfigColumn::ScaleMax, 362, 84, -99999, 99999, "Max"},
    {ConfigColumn::FilterOrder, 464, 60, 0, 99, "Filter Order"},
    {ConfigColumn::FilterFreq, 530, 66, 0, 9999, "Filter Freq"},
};

// Indexed by row - 1, so row 1's check box calls ck1.
constexpr const char* kCheckCallbacks[kConfigRows] = {"ck1",  "ck2",  "ck3",  "ck4",  "ck5",  "ck6",
                                                      "ck7",  "ck8",  "ck9",  "ck10", "ck11", "ck12",
                                                      "ck13", "ck14", "ck15", "ck16", "ck17", "ck18"};

const Column& column(ConfigColumn c) { return kColumns[static_cast<int>(c)]; }

platform::CtrlDef rowControl(const Column& c, int row) {
    const int id = configRowControl(c.column, row);
    const platform::Rect rect{c.left, kFirstRowTop + (row - 1) * kRowPitch, c.width, kRowHeight};
    // Check boxes and numeric fields take their accessible name from this row's label control,
    // with the column's name after it.
    const int label = configRowControl(ConfigColumn::Label, row);
    switch (c.column) {
        case ConfigColumn::Shown:
            return {.id = id,
                    .kind = Kind::CheckBox,
                    .rect = rect,
                    .callback = kCheckCallbacks[row - 1],
                    .accessibleName = c.name,
                    .nameFrom = label};
        case ConfigColumn::Label:
            return {.id = id, .kind = Kind::TextMessage, .rect = rect};
        // Every other column is numeric and differs only in id, place, range and name; the min and
        // max given for Shown and Label are never read.
        default:
            return {.id = id,
                    .kind = Kind::Numeric,
                    .rect = rect,
                    .minValue = c.min,
                    .maxValue = c.max,
                    .accessibleName = c.name,
                    .nameFrom = label};
    }
}

// A heading over one column, or centred over the two columns from `first` to `last`.
platform::CtrlDef heading(int id, const char* text, ConfigColumn first, ConfigColumn last, int top) {
    // The span runs from the first column's left edge to the last column's right edge: Scaling
    // covers 116 to 188 + 66 = 254, so it is 138 wide and 20 high.
    const int left = column(first).left;
    const int right = column(last).left + column(last).width;
    return {.id = id, .kind = Kind::TextMessage, .label = text, .rect = {left, top, right - left, 20}};
}

platform::CtrlDef button(int id, const char* label, int place, const char* callback, const char* image) {
    return {.id = id,
            .kind = Kind::PictureButton,
            .label = label,
            .rect = {kButtonLeft, kFirstRowTop + place * kButtonPitch, kButtonSize, kButtonSize},
            .callback = callback,
            .image = image};
}

}  // namespace

platform::PanelDef channelConfigPanel() {
    platform::PanelDef def{.id = PANEL_3, .title = "CHANNEL CONFIG", .width = 680, .height = 600};
    auto& controls = def.controls;
    // Columns form the outer loop, so the controls list holds every row's check box first, then
    // every row's label, and so on in kColumns order.
    for (const Column& c : kColumns)
        for (int row = 1; row <= kConfigRows; ++row) controls.push_back(rowControl(c, row));
    // Group headings sit on the kHeadingTop line over two columns, and each column's own heading
    // sits on the kSubHeadingTop line; the ids do not follow screen order (Min uses
    // PANEL_3_TIME_10 and Max uses PANEL_3_TIME_9), so match them by name.
    controls.push_back(
        heading(PANEL_3_TIME_3, "Scaling", ConfigColumn::BandMin, ConfigColumn::BandMax, kHeadingTop));
    controls.push_back(
        heading(PANEL_3_TIME_6, "Min %", ConfigColumn::BandMin, ConfigColumn::BandMin, kSubHeadingTop));
    controls.push_back(
        heading(PANEL_3_TIME_7, "Max %", ConfigColumn::BandMax, ConfigColumn::BandMax, kSubHeadingTop));
    controls.push_back(
        heading(PANEL_3_TIME_8, "Max/Min", ConfigColumn::ScaleMin, ConfigColumn::ScaleMax, kHeadingTop));
    controls.push_back(
        heading(PANEL_3_TIME_10, "Min", ConfigColumn::ScaleMin, ConfigColumn::ScaleMin, kSubHeadingTop));
    controls.push_back(
        heading(PANEL_3_TIME_9, "Max", ConfigColumn::ScaleMax, ConfigColumn::ScaleMax, kSubHeadingTop));
    controls.push_back(
        heading(PANEL_3_TIME_2, "Filter", ConfigColumn::FilterOrder, ConfigColumn::FilterFreq, kHeadingTop));
    controls.push_back(heading(PANEL_3_TIME_4, "Order", ConfigColumn::FilterOrder, ConfigColumn::FilterOrder,
                               kSubHeadingTop));
    controls.push_back(
        heading(PANEL_3_TIME_5, "Freq", ConfigColumn::FilterFreq, ConfigColumn::FilterFreq, kSubHeadingTop));
    // Places 0 to 4 stack the buttons downward: EXIT at 52, then 114, 176 and 238, and NEW at 300
    // to 352.
    controls.push_back(button(PANEL_3_EXIT3, "EXIT", 0, "Exit3", "exit"));
    controls.push_back(button(PANEL_3_SAVE2, "SAVE", 1, "Save2", "save"));
    controls.push_back(button(PANEL_3_APPLY, "APPLY", 2, "Apply", "apply"));
    controls.push_back(button(PANEL_3_LOAD2, "LOAD", 3, "Load2", "load"));
    controls.push_back(button(PANEL_3_NEWCFG, "NEW", 4, "newcfg", "new"));
    return def;
}

}  // namespace ui
