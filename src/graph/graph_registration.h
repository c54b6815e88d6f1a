// Start-up of the graph display: its callbacks bound by name and its services handed to the channel
// configuration.
#pragma once

namespace graph {

void registerGraphCallbacks();

// Loads a new graph panel PANEL, hidden, as a top-level panel into graphState.graphPanel, with the
// auxiliary cursors hidden until the maximum/minimum display shows them; returns the handle (< 0 on
// failure).
int loadGraphPanel();

}  // namespace graph
