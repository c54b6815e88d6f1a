// The XY scatter of two channels over a lap, one point per sample, and what it leaves for the cursor
// readouts of its graphs: the display conversions of both axes, the names and rows of the channels found.
#pragma once

#include <string>

namespace analysis {

struct XyState {
    double unitGain = 1.0, unitOffset = 0.0;    // X channel: shown = gain x value + offset
    double unitGain2 = 1.0, unitOffset2 = 0.0;  // Y channel
    std::string xyXName, xyYName;               // run 1's names of the channels found
    std::string xyXName2, xyYName2;             // run 2's
    int xyXRow = 0, xyYRow = 0;                 // run 1's display rows (trace + 1) of the channels
    int xyXRow2 = 0, xyYRow2 = 0;               // run 2's: its channels may sit on other rows
};

extern XyState xyState;

// The samples plotted of a lap of n samples whose X values are `x`: all but the last, or, while the main
// graph is zoomed, those of them whose X lies in the shown range.
struct SampleSpan {
    int first = 0;
    int count = 0;
};
SampleSpan xySpan(const double* x, int n, bool zoomed, double xMin, double xMax);

// Redraws the XY graphs. compareMode 0: the shown lap of run 1; any other: run 1's reference lap, in red,
// and with 1 the second run's compared lap beside it once both are drawn.
void plotXyGraphs(int compareMode);

}  // namespace analysis
