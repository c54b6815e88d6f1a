// The circuit maps' cursors following the graph's cursor.
#pragma once

namespace circuit {

// Moves the cursors of the circuit maps to the position of the sample under the graph's cursor.
void moveMapCursors();
// Puts the open view's map cursor on the sample under the graph's cursor, with what goes with it there (the
// channel map's value captions, the slip map's dot), as a move of the graph's cursor does; for the views
// as they open, whatever moved the cursor before. The other maps keep their cursors.
void showViewCursor();
// The map point of the shown lap's sample under the graph's cursor; -1 when the circuit has no length or
// the lap no distance.
int cursorMapPoint();

}  // namespace circuit
