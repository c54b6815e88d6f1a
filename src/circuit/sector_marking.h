// Sector marking on the Circuit Mapping map (double clicks alternately open and close a sector at the map
// cursor) and moving the finish line to the map cursor, which rewrites the circuit file.
#pragma once

#include <string>

namespace circuit {

// The run's own circuit file.
std::string runCircuitPath();

// A left double click at point a while marking: a sector start or end, or "Invert Direction".
void markSectorClick(int a);

// The image of circuitMap with point a as the new point 0, into circuitSaveBuffer: the points turned
// round, the sectors numbered 1, 2, ... from the new finish; the n + 2 records to write, 0 for no map.
int rotatedImage(int a);
// The finish line moved to the map cursor, after the user confirms: the file at `path` rewritten and read
// back, the maps and the sector bands redrawn. `floatingMap`: asked from the floating map.
void moveFinishLine(const std::string& path, bool floatingMap);

}  // namespace circuit
