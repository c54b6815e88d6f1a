// The X base toggle: a click on the delta table switches every lap plot between time and distance and
// records the choice with the channel configuration in Last.lst.
#pragma once

namespace graph {

// The lap has a distance when it ends at least a metre from where it started.
bool lapHasDistance(const double* lapDistance, int n);

int Space(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

}  // namespace graph
