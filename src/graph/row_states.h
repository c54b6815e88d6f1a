// Clicks on the channel value table: a trace highlighted (fat, its band draggable), hidden (transparent,
// struck out) or made normal again, one highlight at a time; a right click shows the table's help.
#pragma once

namespace graph {

// The first row of trace k in the channel value table when k is shown; otherwise the even row after the
// traces shown before it (0 when none is).
int traceRowNumber(int k);
// Both flags of every trace whose row number is `row` cleared; the slip view redrawn when open.
void resetTraceHighlight(int row);
// A configuration applied or loaded: no row highlighted, hidden or marked.
void clearTraceMarks();
// Moves of cursor 1 step the guard against the button release that ends a drag past the lap's end.
void advanceTableClickGuard();

int mxx(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

}  // namespace graph
