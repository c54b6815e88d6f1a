// Entries of the views that the lap buttons and lap lists lead to: the way back to the data browser for a
// run of a compare and the Split Lap panel's three views.
#pragma once

namespace laps {

// Reopens the data browser for run 1 (requester 1) or run 2 (2) of a compare.
void returnToBrowser(int requester);

// The Split Lap panel's views: the split table (of both runs during a two-run compare), the max-avg-min
// table of run 1 (mode 0) or of both runs (1), and the split comparison of the two marked laps.
void openSplitLapView();
void openMaxAvgMinView(int mode);
void openMarkedLapsCompareView();

// The Split Lap panel's "Print": the panel as shown, to a printer or a PDF file.
void printsplitlap(int menuBar, int menuItem, void* callbackData, int panel);

}  // namespace laps
