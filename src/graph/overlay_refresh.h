// The steering and tyre-pressure overlays over the graph panel, refreshed at the end of every refill of
// the channel value table.
#pragma once

namespace graph {

// Shows or hides the overlays' open buttons, reloads, places, sizes and fills the open overlays.
void refreshOverlayPanels();

}  // namespace graph
