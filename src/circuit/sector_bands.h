// The circuit's sectors along the lap graph and its split points on the map.
#pragma once

namespace circuit {

// Shades the loaded circuit's sectors along the lap graph, with their labels.
void plotSectorBands();
// Deletes the sector bands and labels of the last plot.
void deleteSectorPlots();
// Marks the loaded circuit's split points of the lap in view (timedLap 1: a timed lap, 0: out or in lap).
void markSplitPoints(int timedLap);

}  // namespace circuit
