#include "laps/compare_entries.h"

#include "core/compare_state.h"
#include "core/data_browser.h"
#include "core/run_selection.h"
#include "graph/graph_state.h"
#include "platform/ui.h"

namespace laps {

void returnToBrowser(int requester) {
    if (requester != 1 && requester != 2) return;
    const int panel = graph::graphState.graphPanel;
    platform::hidePanel(panel);
    if (core::buildBrowser(0) != 0) {
        // No store to pick from (its message said why): the compare stays on screen.
        platform::displayPanel(panel);
        return;
    }
    core::selectRunCell(requester);
    core::compare.browserRequester = requester;
}

void openSplitLapView() {}

void openMaxAvgMinView(int mode) {
    if (mode != 0 && mode != 1) return;
}

void openMarkedLapsCompareView() {}

}  // namespace laps
