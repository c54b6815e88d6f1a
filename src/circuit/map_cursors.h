// The circuit maps' cursors following the graph's cursor.
#pragma once

namespace circuit {

// Moves the cursors of the circuit maps to the position of the sample under the graph's cursor.
void moveMapCursors();
// The map point of the shown lap's sample under the graph's cursor; -1 when the circuit has no length or
// the lap no distance.
int cursorMapPoint();

}  // namespace circuit
