// Drawing circuit maps on a map graph: the computed map, a stored map coloured by its sectors, and the
// plain track of sector marking. Each fits the axes, marks the start and sets mapTrackPlot.
#pragma once

namespace circuit {

// The map background: light grey on the outdoor scheme, black otherwise.
int mapBackgroundColour();

// The first `count` points of mapX/mapY as one thick red line.
void drawComputedMap(int panel, int graph, int count);
// The stored map of circuitMap: points copied into mapX/mapY, segments coloured by their sector, fitted to
// the header's extents.
void drawStoredMap(int panel, int graph);
// The run's circuit on the floating map: segments in sector red or the scheme's plain colour, the
// transparent track (its plot kept in cmapTrackPlot), the start and the S labels of the stretches, fitted
// to the header's extents.
void drawRunMap(int panel, int graph);
// The stored map's points as one thick line in the plain track colour (sector marking).
void drawSectorTrack(int panel, int graph, int n);
// Copies the stored map's points from circuitMap into mapX/mapY; returns n (0 for no usable map).
int copyStoredPoints();

}  // namespace circuit
