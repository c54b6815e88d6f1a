// The readouts in the XY graphs' axis names: the channel's name and the value under a cursor, in display
// units. The graphs' own cursors write them, and so does the main graph's cursor as it moves.
#pragma once

#include <string>
#include <string_view>

namespace analysis {

// The value text: no decimals when `decides` is a whole number or above 999.9, else one decimal.
std::string readoutValue(double shown, double decides);
// "name value", the value taken at the stored `v` and shown through `gain` and `offset`; its decimals
// follow the stored value (`byStored`) or the shown one.
std::string readoutLabel(std::string_view name, double v, double gain, double offset, bool byStored);

// Callbacks of the XY graph of run 1 and of the second run: a moved cursor rewrites the axis names.
int UpdateMarker_1(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int UpdateMarker_2(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

// The open view's cursors to the sample under the main graph's cursor: the XY graphs' cursors and axis
// names, or the torque graphs' cursors at the engine speed.
void moveXyAndTorqueCursors();

}  // namespace analysis
