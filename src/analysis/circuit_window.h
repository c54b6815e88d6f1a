// The circuit window beside the half-width lap graph: the track coloured by one or two channels (or by
// gear), its channel rings and second-lane switch.
#pragma once

namespace analysis {

// Refills ring 1 (`which` 1, "Gear" first when gears were found) or ring 2 with the run's channels and
// restores the remembered choice by name.
void fillChannelRings(int which);
void openCircuitWindow();
// A value caption of the map cursor, empty at (0, 0) and hidden, in the view's look; returns its id.
int makeValueLabel(int caption, int offset);

int crw(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int sector(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int dch(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int pmax(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

extern int gearDetectResult;

}  // namespace analysis
