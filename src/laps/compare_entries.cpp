#include "laps/compare_entries.h"

#include "core/run.h"
#include "graph/graph_state.h"

namespace laps {

void compareRunsPlot(int mode) {
    // Modes 2 and 3 draw run 2's lap: nothing to draw before run 2 is loaded.
    if ((mode == 2 || mode == 3) && core::run2.lapCount < 1) return;
}

void returnToBrowser(int requester) {
    if (requester != 1 && requester != 2) return;
}

void openSplitLapView() {}

void openMaxAvgMinView(int mode) {
    if (mode != 0 && mode != 1) return;
}

void openMarkedLapsCompareView() {}

}  // namespace laps
