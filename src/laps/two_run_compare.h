// The two-run compare: a lap of run 2 drawn against a lap of run 1 on the graph.
#pragma once

namespace laps {

// The browser's double click while run 2 of a compare is being chosen: loads run 2.
void loadSecondRun();
// The two-run compare engine: 0 keep run 1's lap as the reference, 2 after run 1's lap changed,
// 3 after run 2's lap changed.
void compareRunsPlot(int mode);
// Redraws the compare: zero lines, lap labels and times of both runs, and the lap buttons.
void redrawTwoRunCompare();
// Trace 0 of run 2's compared lap at `index`, for a band's position.
double comparedTrace0(int index);
// The reference X pairs taken again from trace 0, and the delta trace cleared.
void resetCompareArrays();

}  // namespace laps
