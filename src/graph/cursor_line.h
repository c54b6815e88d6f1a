// The vertical line that marks cursor 1 across every band, and hiding the auxiliary cursors 2..17.
#pragma once

namespace graph {

// Deletes the line `oldHandle` (when > 0) and draws a new one at x over the left Y axis's range;
// returns its handle.
int drawCursorLine(int panel, int control, double x, int oldHandle);
// Cursors 2..17 of the lap graph become transparent; their places stay.
void hideAuxCursors();

}  // namespace graph
