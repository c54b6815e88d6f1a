// Moving or stretching the band of the highlighted trace with cursor 1 at the right end of the lap:
// grabbed at the trace's lowest point the band moves whole, at its highest point the band's top moves.
#pragma once

namespace graph {

// Called at every cursor move while the strip-drag mode is on, k the highlighted trace (1..16).
void dragStripLimits(int k);

}  // namespace graph
