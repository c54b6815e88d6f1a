// Drawing pieces of a circuit track on a map graph, in map coordinates: the grey road with its edge
// dots, dots beside a segment and a bar across the track (finish and split lines).
#pragma once

namespace analysis {

// The loaded map (mapX/mapY, its header's point count) as a road of dots of diameter s in `dotColour`,
// point 0 left out, with edge dots of diameter s/3 in `sideColour` s/2 + 1 either side.
void drawTrackBase(int panel, int graph, double s, int dotColour, int sideColour);
// Dots of diameter `size` beside the segment's first point, at right angles to the direction of travel:
// the first at offset o1 (positive to the right, 0 on the point) in c1, the second at o2 in c2 only when
// o2 > 0.
void plotSideDots(int panel, int graph, double x1, double y1, double x2, double y2, double o1, double o2,
                  double size, int c1, int c2);
// A filled bar of width w centred on the segment; returns its plot handle.
int plotTrackMarker(int panel, int graph, double x1, double y1, double x2, double y2, double w, int outline,
                    int fill);
// A bar along the loaded map from point `start` four points on, stopping at the map's last point; 0 (no
// bar) when no point follows the start.
int plotTrackBar(int panel, int graph, int start, double w, int outline, int fill);

}  // namespace analysis
