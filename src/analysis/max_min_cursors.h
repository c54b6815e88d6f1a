// Markers on each shown channel's lap maximum, then on its minimum, click by click, with the readout
// following them.
#pragma once

namespace analysis {

// One step of the cycle: maxima after no markers or minima, minima after maxima.
void stepMaxMinCursors();
// Ends the markers as a move of the main cursor does: cursors 2..17 hidden and the markers' state cleared,
// so that no "MAX" or "MIN" heads the cursor's values. With `refreshReadout`, a readout that showed the
// markers' values shows the cursor's again at once.
void endMaxMinMarkers(bool refreshReadout);
int mma(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

}  // namespace analysis
