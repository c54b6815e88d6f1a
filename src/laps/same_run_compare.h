// The same-run compare: a second lap of run 1 overlaid on the graph. The Compare button keeps the lap on
// show as the reference and draws it alone in red, then draws the lap chosen next over it in the compare
// colour with the difference trace under the bands, and so on, alternating.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "graph/graph_state.h"

namespace laps {

struct SameRunCompare {
    // The reference lap's physical values per trace; the compared lap's are graph::compareValues.refTrace.
    std::array<graph::LapArray, graph::kTraces> refPair;
    // The other axis quantity (distance on the time base, time on the distance base) of the reference
    // (0) and of the compared lap (1), unsmoothed.
    std::array<graph::LapArray, 2> refPairX;
    graph::LapArray deltaPlot;   // the difference trace placed in the strip under the bands
    graph::LapArray deltaPlotX;  // its X when paired by X: the compared lap's, then the reference's end
    double deltaMax = 0.0, deltaMin = 0.0;
    int deltaTracePlot = 0, deltaZeroPlot = 0;
    graph::TraceInts compareTracePlot = {};
    double cmpXMax = 0.0, cmpXMin = 0.0;  // X range of the lap of the last pass
    int compareTraceColour = 0xFF0000;
    std::string runFileName;  // the run's file name shown beside the lap labels
    std::vector<double> refShareMax;  // scratch: the running maximum of the reference's shares
    void allocate();
};

extern SameRunCompare sameRun;

// The Compare and compare-files buttons: a left click steps the compare, a right click shows its help.
int Compare(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int Compf(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

// One drawing click's pass over lap curLap at compareStage (1 the reference, 2 the compared lap): its
// traces' values, and at stage 2 the difference trace, then everything drawn.
void sameRunLapPass();

// The difference between the compared lap (nC samples, X in lapXRef, other axis quantity refPairX[1])
// and the reference (nR samples, X in lapX, other axis quantity refPairX[0]) into deltaRaw with its
// extremes; then placed in the strip (deltaPlot) and drawn with its zero line. `comparedX` stands for
// lapXRef where the compared lap's X is elsewhere (run 2's lapX2).
void computeLapDelta(int nR, int nC, const double* comparedX = nullptr);
// The same for laps sampled at different rates: each compared sample paired with the reference at the
// same X (the same time on the time base, the same share of the lap's distance on the distance base),
// over the whole of both laps; drawn over the compared lap's X.
void computeLapDeltaByX(int nR, int nC, const double* comparedX);
void scaleLapDelta(int nR, int nC);
void drawLapDelta(int nR, int nC, const double* comparedX = nullptr);
// The difference trace of the laps overlaid now (a same-run or a two-run compare) drawn again over what
// the graph shows, in the colours of the scheme in force.
void redrawLapDelta();
// The first reference sample whose share of the reference's last X reaches `share`, given the running
// maximum of the reference's shares; the last sample when none does.
int firstShareAtLeast(const double* shareMax, int nR, double share);

// Ends the overlay: overlay and stage back to 0, then run 1's lap alone.
void endSameRunCompare();

}  // namespace laps
