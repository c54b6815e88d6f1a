/*
 * Places graph cursors 2 and up on each enabled trace's lap maximum or minimum, keeping mmaState
 * in step: 0 for no markers, 1 for maxima, 2 for minima. Each step hides the auxiliary cursors,
 * advances the state, moves the markers and refreshes the readout with the new state.
 * endMaxMinMarkers returns the state to 0.
 */
#include "analysis/max_min_cursors.h"

#include "channels/channel_state.h"
#include "core/compare_state.h"
#include "core/help.h"
#include "core/settings.h"
#include "graph/channel_table.h"
#include "graph/cursor_line.h"
#include "graph/graph_state.h"
#include "platform/graph.h"
#include "platform/ui.h"
#include "ui/panels/graph_panel.h"

namespace analysis {

void stepMaxMinCursors() {
    graph::GraphState& g = graph::graphState;
    const int p = g.graphPanel, c = ui::PANEL_GRAPH;
    graph::hideAuxCursors();
    // 0 or 2 gives 1, and 1 gives 2.
    g.mmaState = g.mmaState + 1 > 2 ? 1 : g.mmaState + 1;
    const int colour = core::settings.outdoorColours == 1 ? 0x000000 : 0xFFFFFF;
    for (int cursor = 2; cursor <= ui::kGraphCursors; ++cursor) {
        // Cursor 2 marks trace 1, cursor 3 marks trace 2, and so on.
        const int k = cursor - 1;  // rows are kept by trace
        if (channels::channelState.rowEnable[k] != 1) continue;
        const int index = g.mmaState == 1 ? g.chanMaxIndex[k] : g.chanMinIndex[k];
        platform::setCursorAttr(p, c, cursor, platform::CursorAttr::Enabled, 1);
        // A trace not plotted with this lap has no plot to sit on: its marker stays hidden.
        const bool placed =
            g.tracePlot[k] > 0 && platform::setGraphCursorIndex(p, c, cursor, g.tracePlot[k], index) >= 0;
        // A marker that could not be placed is made transparent instead of showing at a stale
        // index.
        platform::setCursorAttr(p, c, cursor, platform::CursorAttr::Colour, placed ? colour : platform::TRANSPARENT);
        platform::setCursorAttr(p, c, cursor, platform::CursorAttr::Enabled, 0);
    }
    const auto& cmp = core::compare;
    graph::updateChannelTable(cmp.compareStage, cmp.twoRunCompare, g.mmaState);
    platform::setActiveCtrl(p, ui::PANEL_EXITDATA);
}

void endMaxMinMarkers(bool refreshReadout) {
    graph::GraphState& g = graph::graphState;
    const bool shown = g.mmaState > 0;
    g.mmaState = 0;
    graph::hideAuxCursors();
    // Nothing is refreshed when no markers were shown.
    if (shown && refreshReadout)
        graph::updateChannelTable(core::compare.compareStage, core::compare.twoRunCompare, 0);
}

int mma(int, int, int event, void*, int, int) {
    if (event == platform::EVENT_LEFT_CLICK)
        stepMaxMinCursors();
    else if (event == platform::EVENT_RIGHT_CLICK)
        core::helpPicture("MM");
    return 0;
}

}  // namespace analysis
