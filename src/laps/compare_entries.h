// Entries of the views that the lap buttons and lap lists lead to and that are not built yet: the way
// back to the data browser for a run of a compare, the Split Lap panel's three views, and the analysis views
// that share the graph panel. Each entry checks what it is given and stops there; the views themselves
// replace these bodies.
#pragma once

namespace laps {

// Reopens the data browser for run 1 (requester 1) or run 2 (2) of a compare.
void returnToBrowser(int requester);

// The Split Lap panel's views: the split table (of both runs during a two-run compare), the max-avg-min
// table of run 1 (mode 0) or of both runs (1), and the split comparison of the two marked laps.
void openSplitLapView();
void openMaxAvgMinView(int mode);
void openMarkedLapsCompareView();

// The analysis views that share the graph panel: 0 closes the open one fully, 1 during a comparison.
void closeAnalysisWindow(int partial);
void saveHxySettings(double brake, double brake2, double accel, double accel2, double latAcc);

}  // namespace laps
