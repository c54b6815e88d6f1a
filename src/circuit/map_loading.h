// The loaded run's own circuit map: its circuit file read when the run is loaded and drawn on the floating
// map panel CMAP of the graph panel.
#pragma once

#include "circuit/circuit_map.h"

namespace circuit {

// Reads the circuit file named by the selected run's circuitMapName in the folder Circuit and draws it on
// the floating map's graph: circuitLoaded 1, the length and the points in force, the sector count 0. A
// missing or unsound file sets circuitLoaded to 0 and changes nothing else.
void loadCircuitMap();

}  // namespace circuit
