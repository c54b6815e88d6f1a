// The two-run compare: a lap of run 2 drawn against a lap of run 1 on the graph.
#pragma once

#include <array>
#include <string>

#include "graph/graph_state.h"
#include "graph/trace_values.h"

namespace laps {

struct TwoRunCompare {
    // Run 2's compared lap: each trace placed in its band (the X companion by its own extremes, the others
    // by the range of run 1's same-named trace), its physical values being compareValues.cmpChanVal.
    std::array<graph::LapArray, graph::kTraces> cmpTrace;
    graph::TraceDoubles cmpChanMax = {}, cmpChanMin = {};
    graph::TraceDoubles cmpScaleMax = {}, cmpScaleMin = {};
    graph::TraceInts cmpTracePlot = {};
    double lapX2Max = 0.0, lapX2Min = 0.0;
    std::array<int, graph::kTraces> chanHasName2 = {};  // run 2's name has a namesake in run 1
    int rateRun1 = 0, rateRun2 = 0;                     // samples per second of the two runs
    std::string runFileName2;
    // Run 2 was read for the compare under way: until then the compare keeps run 1's reference alone.
    bool run2Ready = false;
    graph::TraceSource source;  // run 2 and its rows, for the trace pipeline
    void allocate();
};

extern TwoRunCompare twoRun;

// The browser's double click while run 2 of a compare is being chosen: loads run 2.
void loadSecondRun();
// The two-run compare engine: 0 keep run 1's lap as the reference, 2 after run 1's lap changed,
// 3 after run 2's lap changed.
void compareRunsPlot(int mode);
// Redraws the compare: zero lines, lap labels and times of both runs, and the lap buttons.
void redrawTwoRunCompare();
// Trace 0 of run 2's compared lap at `index`, for a band's position.
double comparedTrace0(int index);
// The reference X pairs taken again from trace 0, and the delta trace cleared.
void resetCompareArrays();

// run 2's compared lap and the difference from run 1's reference, computed (the pipeline of run 1's
// lap with run 2's inputs) but not drawn.
void twoRunLapPass();

}  // namespace laps
