/*
 * Defines the Split Lap panel and its menu bar. The results table and the comparison graph share
 * much of the same area: the table spans y 36 to 416 and the graph y 90 to 416, with the lap-name
 * texts placed above the graph. A small square map sits at the right, and the run details run
 * along the top.
 */
#include "ui/panels/split_lap.h"

#include "ui/ids.h"

namespace ui {

using platform::Kind;

platform::PanelDef splitLapPanelDef() {
    // Text messages here are placed and sized only; their text is left unset.
    auto text = [](int id, platform::Rect rect) {
        return platform::CtrlDef{.id = id, .kind = Kind::TextMessage, .rect = rect};
    };
    return {
        .id = PANEL_9,
        .title = "Split Lap",
        .width = 1027,
        .height = 474,
        .controls =
            {
                // Results only: its cells take no typing, as the other tables of results.
                {.id = PANEL_9_LAPMANAGER, .kind = Kind::Table, .rect = {10, 36, 780, 380}, .indicator = true},
                {.id = PANEL_9_GRAPHCOMP, .kind = Kind::Graph, .rect = {10, 90, 780, 326}},
                text(PANEL_9_REFLAP1, {10, 36, 130, 20}),
                text(PANEL_9_REFLAP2, {150, 36, 160, 20}),
                text(PANEL_9_COLAP1, {10, 60, 130, 20}),
                text(PANEL_9_COLAP2, {150, 60, 160, 20}),
                {.id = PANEL_9_CIRCSPLIT,
                 .kind = Kind::Graph,
                 .rect = {819, 36, 150, 150},
                 .equalAspect = true,
                 .accessibleName = "Split Map"},
                // The run details after the circuit, so that they are drawn over it where they meet.
                text(PANEL_9_DATE, {10, 8, 180, 20}),
                text(PANEL_9_DRIVER, {200, 8, 180, 20}),
                text(PANEL_9_RUN, {390, 8, 120, 20}),
                text(PANEL_9_CIRCUIT, {520, 8, 240, 20}),
                {.id = PANEL_9_Exit,
                 .kind = Kind::CommandButton,
                 .label = "Exit",
                 .rect = {474, 430, 80, 30},
                 .callback = "exitlapsplit"},
            },
    };
}

// One menu, SPLITLAP, with a single Print item that calls "printsplitlap".
platform::MenuBarDef splitLapMenuBar() { return {SPLITLAP, {{SPLITLAP_PRINT, "Print", "printsplitlap"}}}; }

}  // namespace ui
