// The loaded run's own circuit map: its circuit file read when the run is loaded and drawn on the floating
// map panel CMAP of the graph panel; and the plain read of a GPS track file for the GPS tool.
#pragma once

#include "circuit/circuit_map.h"

namespace circuit {

// Reads the circuit file named by the selected run's circuitMapName in the folder Circuit and draws it on
// the floating map's graph: circuitLoaded 1, the length and the points in force, the sector count 0. A
// missing or unsound file sets circuitLoaded to 0 and empties the floating map's graph, the map in memory
// unchanged; an unsound one is reported.
void loadCircuitMap();
// Draws the floating map again from the map in memory, in the colours of the scheme in force: the file
// is not read, so a map edited since, its sectors and circuitLoaded stay as they are. Nothing without a
// loaded circuit.
void redrawFloatingMap();
// Reads the GPS tool's gpsCircuitPath into the map without drawing: the points, length and square range in force;
// circuitLoaded unchanged. An unreadable file changes nothing.
void loadRunCircuitMap();

}  // namespace circuit
