#include "laps/compare_entries.h"

#include "graph/graph_state.h"

namespace laps {

void returnToBrowser(int requester) {
    if (requester != 1 && requester != 2) return;
}

void openSplitLapView() {}

void openMaxAvgMinView(int mode) {
    if (mode != 0 && mode != 1) return;
}

void openMarkedLapsCompareView() {}

void closeAnalysisWindow(int) {
    // No analysis view shares the graph panel yet, so there is nothing to close.
    graph::graphState.analysisMode = 0;
}

void saveHxySettings(double, double, double, double, double) {}

}  // namespace laps
