// The lap graph's own events: cursor 1 moved, the compare shift of a two-run overlay (right double
// clicks and the drag between them), and the delta tool's end (left double click).
#pragma once

namespace graph {

// A comparison ended: no shift armed and none applied.
void resetCompareShift();

int UpdateMarker(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

}  // namespace graph
