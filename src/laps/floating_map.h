// The floating circuit map of the graph panel as the lap lists and the single-run view handle it: taken
// away when run 1 is picked again (the next load of run 1 brings a fresh one), and put back when the
// single-run view returns.
#pragma once

namespace laps {

void discardFloatingMap();
// Shown, placed and titled after the circuit when a circuit is loaded; hidden otherwise.
void restoreFloatingMap();

}  // namespace laps
