// The channel value table beside the lap graph: for every shown trace its name, value and unit at the
// cursor (or at its lap maximum or minimum), and, while two laps are overlaid, the compared lap's value
// on the line below it.
#pragma once

#include <array>
#include <string>

#include "graph/graph_state.h"

namespace graph {

// The compared lap's values that the compare lines read: the same run's compared lap (`refTrace`) or
// the second run's (`cmpChanVal`), and for each second-run trace j the run-1 display row minus 2 that
// carries the channel of the same name (-1: none). The comparison fills them.
struct CompareValues {
    std::array<LapArray, kTraces> refTrace;
    std::array<LapArray, kTraces> cmpChanVal;
    std::array<int, kTraces> run2ChannelSlot = {};
    // Sample offsets of the extremes: of each tyre's pressure in the same run's compared lap (front
    // left, front right, rear left, rear right), and of each trace in the second run's compared lap.
    std::array<int, 4> refPressureMaxIndex = {}, refPressureMinIndex = {};
    std::array<int, kTraces> cmpMaxIndex = {}, cmpMinIndex = {};
    void allocate();
};

extern CompareValues compareValues;

// The unit and conversion of the row being written.
struct RowUnit {
    std::string text = " ";
    double gain = 1.0;
    double offset = 0.0;
};

// Rebuilds the table. stage: the compare stage; twoRun: compare lines read the second run; which: 0 the
// values at the cursor, 1 each channel's maximum, 2 its minimum.
void updateChannelTable(int stage, int twoRun, int which);

// The unit of display row 5..12 by its channel's name (rows 9..12 also know their tyre pressure).
RowUnit nameUnit(int row, const std::string& name);
// One line: the name, "=  ", the value in 7 places with `decimals` decimals, a blank and the unit.
std::string formatLine(const std::string& name, double value, int decimals, const std::string& unit);

}  // namespace graph
