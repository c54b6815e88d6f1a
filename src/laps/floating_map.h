// The floating circuit map of the graph panel as the lap lists and the single-run view handle it: taken
// away when run 1 is picked again, and put back with its cursors when the single-run view returns.
#pragma once

namespace laps {

struct MapGeometry {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Where the floating map goes: its remembered place, or, when it was never placed (left and top 0),
// low at the left of the screen at its default size.
MapGeometry floatingMapPlacement(const MapGeometry& remembered, int screenHeight);

// Discards the floating map panel (run 1 is about to be picked again).
void discardFloatingMap();
// The single-run view's map: cursor 2 off, cursor 1 in the scheme's colour, the panel placed, titled and
// shown when a circuit is loaded, hidden otherwise.
void restoreFloatingMap();

}  // namespace laps
