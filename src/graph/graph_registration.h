// Start-up of the graph display: its callbacks bound by name, and the graph panel as the channel
// configuration finds it.
#pragma once

#include <string_view>

namespace graph {

void registerGraphCallbacks();

// Loads a new graph panel PANEL, hidden, as a top-level panel into graphState.graphPanel, with the
// auxiliary cursors hidden until the maximum/minimum display shows them; returns the handle (< 0 on
// failure).
int loadGraphPanel();

// A configuration applied or loaded: the steering, gyro and tyre-pressure rows are looked for again at
// the next refill of the channel value table, and the open overlays reloaded then.
void resetChannelTableFlags();
// The configuration's name shown on the graph panel.
void showConfigName(std::string_view name);

}  // namespace graph
