// Markers on each shown channel's lap maximum, then on its minimum, click by click, with the readout
// following them.
#pragma once

namespace analysis {

// One step of the cycle: maxima after no markers or minima, minima after maxima.
void stepMaxMinCursors();
int mma(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

}  // namespace analysis
