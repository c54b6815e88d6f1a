// A circuit point drawn as a road dot with a kerb dot on each side.
#pragma once

namespace circuit {

// Point i of the stored map as a filled circle of diameter d at (x, y) in `colour`; unless it is the
// map's last point, a kerb dot of diameter d / 3 in `kerbColour` on each side of the segment to point
// i + 1 of mapX / mapY.
void plotTrackDot(int panel, int graph, int i, double x, double y, double d, int colour, int kerbColour);

}  // namespace circuit
