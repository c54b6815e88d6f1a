// Entries of the views that the lap buttons and lap lists lead to and that are not built yet: the
// two-run compare engine, the way back to the data browser for a run of a compare, the Split Lap panel's
// three views. Each entry checks what it is given
// and stops there; the views themselves replace these bodies.
#pragma once

namespace laps {

// The two-run compare engine: 0 keep run 1's lap as the reference, 2 after run 1's lap changed,
// 3 after run 2's lap changed.
void compareRunsPlot(int mode);
// Reopens the data browser for run 1 (requester 1) or run 2 (2) of a compare.
void returnToBrowser(int requester);

// The Split Lap panel's views: the split table (of both runs during a two-run compare), the max-avg-min
// table of run 1 (mode 0) or of both runs (1), and the split comparison of the two marked laps.
void openSplitLapView();
void openMaxAvgMinView(int mode);
void openMarkedLapsCompareView();

}  // namespace laps
