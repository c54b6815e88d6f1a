// Opening the live lap replay dashboard from the graph panel, and what the replay reads of the circuit.
#pragma once

namespace replay {

// PANEL_LAPLIVE: left click opens the dashboard in place of the graph panel; right click shows its help.
int Laplive(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

// Puts a car dot (an annotation of the circuit graph) on the circuit's start point.
void parkCarDot(int dot);
// Puts a car dot on point p of the circuit; p == n, one past the last point, is the start point again.
void placeCarDot(int dot, int p);
// Length of the segment from point i - 1 to point i.
double segmentLength(int i);

}  // namespace replay
