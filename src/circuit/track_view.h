// The circuit in the video and slip views (graph PANEL_SLIP of the graph panel): the track as a road of
// dots with kerbs, sector labels, finish and split lines and the speed caption; releasing its map cursor
// moves the lap graph and scrubs the video to that place.
#pragma once

#include <functional>

namespace circuit {

// The point at distance d beside the segment (x1, y1)-(x2, y2); markerOffsetY also turns the circuit
// view's two value captions to either side of that segment.
double markerOffsetX(double x1, double y1, double x2, double y2, double d);
double markerOffsetY(double x1, double y1, double x2, double y2, double d);

// Point i of the map as a dot of diameter d at (x, y), with a kerb dot on each side towards point i + 1.
void plotTrackDot(int panel, int control, int i, double x, double y, double d, int colour, int kerbColour);
// Walks the loaded map on PANEL_SLIP point by point from point 1: the road dots when `dots`, the stretch
// captions and the split points met; `atPoint` hears each point with the share of the lap reached there
// (the circuit stretched to the lap's distance; not called without a circuit length). Then the axes are
// fitted, the finish and split bars and the transparent track line replace the earlier ones.
void walkTrack(bool dots, const std::function<void(int, double)>& atPoint);
// Draws the circuit of the video view on PANEL_SLIP, with the speed at the graph's cursor.
void plotCircuitWithSectors();
// Whether the video view has a circuit to draw (the run's, or the one Circuit Mapping shows).
bool videoCircuitKnown();
// The video view's circuit shown, fitted to the map's size, or without one the message alone in its place.
void showVideoCircuit();
// The video view's position on its circuit: the map cursor and the speed caption on point a, the caption
// reading the speed of lap sample `index`.
void markVideoPosition(int a, int index);

// The speed captions' unit and value: km/h as "kph", or mph with imperial units.
const char* speedUnit();
double shownSpeed(double kmh);

int UpdateCircsMarker(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

}  // namespace circuit
