#include "graph/cursor_line.h"

#include "core/settings.h"
#include "graph/graph_state.h"
#include "platform/graph.h"
#include "platform/ui.h"
#include "ui/panels/graph_panel.h"

namespace graph {

int drawCursorLine(int panel, int control, double x, int oldHandle) {
    platform::ScaleMode mode = platform::ScaleMode::Manual;
    double yMin = 0.0, yMax = 0.0;
    platform::getAxisScalingMode(panel, control, platform::Axis::LeftY, mode, yMin, yMax);
    if (oldHandle > 0) platform::deleteGraphPlot(panel, control, oldHandle);
    const int outdoor = core::settings.outdoorColours;
    const int colour = (outdoor == 0 ? platform::makeColor(255, 255, 255) : 0) +
                       (outdoor == 1 ? platform::makeColor(32, 32, 32) : 0);
    return platform::plotLine(panel, control, x, yMin, x, yMax, colour);
}

void hideAuxCursors() {
    for (int cursor = 2; cursor <= ui::kGraphCursors; ++cursor)
        platform::setCursorAttr(graphState.graphPanel, ui::PANEL_GRAPH, cursor, platform::CursorAttr::Colour,
                                platform::TRANSPARENT);
}

}  // namespace graph
