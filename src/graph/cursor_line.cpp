/*
 * Draws cursor 1's marker as a plot line that replaces the previous one, and hides the other graph
 * cursors by colouring them transparent.
 */
#include "graph/cursor_line.h"

#include "graph/graph_state.h"
#include "graph/palettes.h"
#include "platform/graph.h"
#include "platform/ui.h"
#include "ui/panels/graph_panel.h"

namespace graph {

int drawCursorLine(int panel, int control, double x, int oldHandle) {
    platform::ScaleMode mode = platform::ScaleMode::Manual;
    double yMin = 0.0, yMax = 0.0;
    // The line's ends come from the left Y axis's present range, so it spans the plotted height at
    // the current scaling.
    platform::getAxisScalingMode(panel, control, platform::Axis::LeftY, mode, yMin, yMax);
    // Deleting first keeps a single line; callers must keep the returned handle and pass it back
    // next time.
    if (oldHandle > 0) platform::deleteGraphPlot(panel, control, oldHandle);
    // White on the dark plot area; dark on the light one, outdoors and on paper.
    const int colour = lightScheme() ? platform::makeColor(32, 32, 32) : platform::makeColor(255, 255, 255);
    return platform::plotLine(panel, control, x, yMin, x, yMax, colour);
}

void hideAuxCursors() {
    for (int cursor = 2; cursor <= ui::kGraphCursors; ++cursor)
        platform::setCursorAttr(graphState.graphPanel, ui::PANEL_GRAPH, cursor, platform::CursorAttr::Colour,
                                platform::TRANSPARENT);
}

}  // namespace graph
