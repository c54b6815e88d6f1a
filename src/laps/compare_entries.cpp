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

}  // namespace laps
