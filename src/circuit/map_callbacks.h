// The map graphs' callbacks: releasing a map cursor moves the lap graph's cursor to the same place of the
// lap (Circuit Mapping panel, floating map, circuit view); double clicks mark sectors and move the finish
// line; the floating map remembers where the user put it.
#pragma once

namespace circuit {

// Reads cursor 1 of a map graph into mapCursorA (and the plot it sits on into trackPlot); returns the
// sample of the lap (distances d, n samples) at the cursor's share of the circuit, or -1 when none.
int mapCursorSample(int panel, int graph, int& trackPlot, const double* d, int n);
// Cursor 1 of the lap graph on sample k: cursorX, cursorIndex and readoutIndex follow (the readouts are not
// refreshed).
void putGraphCursorOn(int k);
// A click on a map put the lap graph's cursor on sample k: everything follows it there as after a click on
// the graph (the cursor line, every map cursor, the views, the readouts); in the video view the replay stops
// there with the state text `videoState`.
void followGraphCursorTo(int k, const char* videoState);
// A map cursor back onto point a of its track.
void setMapCursorPoint(int panel, int graph, int cursor, int trackPlot, int a);

int UpdateCircMarker(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int UpdateCircMarker2(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int UpdateCircgMarker(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int mmap(int panel, int event, void* callbackData, int eventData1, int eventData2);

void registerMapCallbacks();

}  // namespace circuit
