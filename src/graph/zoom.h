// The toolbar's zoom in, zoom out, restore and plot buttons: the lap graph's X range around cursor 1.
#pragma once

namespace graph {

void zoomIn();
void zoomOut();
void restoreGraph();
// Cursor 1 and its line back on the sample it stood on, at that sample's X on the plotted base: the
// shown lap's, or the compared lap's with two runs overlaid.
void cursorBackOnSample();

int Zoomin(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int Zoomout(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int RestoreGraph(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int PlotData(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

}  // namespace graph
