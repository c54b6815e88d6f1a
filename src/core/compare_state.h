// The comparison state shared by the graph panel, the lap buttons and lists and the data browser: which
// laps are shown and compared, how far a compare has gone, why the browser was opened, and the colour a
// compared lap or run is painted in.
#pragma once

namespace core {

struct CompareState {
    int browserRequester = 0;  // 0 pick a run (or run 2 of a compare), 1 pick run 1 again, 2 pick run 2 again
    int twoRunCompare = 0;     // 1 while two runs are compared
    int compareStage = 0;      // 0 none, 1 reference kept, 2 both laps drawn
    int overlayActive = 0;     // 1 while a compared lap is overlaid (same-run or two-run)
    int twoRunDrawn = 0;       // 1 once a two-run compare has drawn both runs
    int run1BrowserIndex = 0;  // run numbers kept for the two runs of a compare
    int run2BrowserIndex = 0;
};

extern CompareState compare;

constexpr int kRun1Colour = 0xFF0000;
// The second run's colour wherever it is painted: blue with the compare-colour setting, else green
// (dark green on the outdoor scheme).
int compareColour();

}  // namespace core
