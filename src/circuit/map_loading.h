// The event's circuit map on the floating map panel of the graph panel: which panel it is, where it
// stands, and whether a map is loaded.
#pragma once

#include <array>

namespace circuit {

struct CircuitMapState {
    int cmapPanel = 0;      // the floating map panel, a child of the graph panel
    int circuitLoaded = 0;  // 1 while a circuit map is loaded
    // Left, top, width and height of the map panel; all 0 until it was first placed. Kept for the whole
    // program run, so the map reopens where the user left it.
    std::array<int, 4> cmapGeometry = {};
};

extern CircuitMapState mapState;

// Reads the circuit named by the selected run's circuitMapName and draws it on the map panel's graph;
// sets circuitLoaded to 1, or to 0 when there is no map to draw, leaving the graph empty. Circuit files
// are not read yet, so every run has no map.
void loadCircuitMap();

}  // namespace circuit
