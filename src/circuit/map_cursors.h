// The circuit maps' cursors following the graph's cursor.
#pragma once

namespace circuit {

// Moves the cursors of the circuit maps to the position of the sample under the graph's cursor.
void moveMapCursors();

}  // namespace circuit
