// The slip view: the lap graph in the upper half with the braking and acceleration events marked, and
// below it a legend, the three level slides and the circuit with one dot per event.
#pragma once

#include <array>

#include "analysis/analysis_state.h"
#include "analysis/brake_events.h"

namespace analysis {

struct MapPoint {
    double x = 0.0, y = 0.0;  // (0, 0): no dot
};
using DotTable = std::array<MapPoint, kEventSlots>;

struct SlipViewState {
    DotTable lockupDot = {}, slipDot = {};
    std::array<int, kEventSlots> lockupDotPlot = {}, slipDotPlot = {};
    std::array<int, 4> legendText = {};
};
extern SlipViewState slipView;

// Places the event dots along a walk of the circuit: one call per point in order, with the share of the
// lap reached there. An event is reached when its own share (distance over the circuit length, in %)
// lies in (0, share]; dots of one kind stay 2.4 % apart, a slip dot keeps 2.4 % from the last lockup dot,
// and a lockup reached within 2.4 % after the last slip dot withdraws that slip dot.
struct DotWalk {
    int lockup = 0, slip = 0;  // next event of each kind; kEventSlots when the table is done
    double lastLockup = 0.0, lastSlip = 0.0;
    void step(MapPoint at, double share, double circuitLength, const EventTable& lockups, const EventTable& slips,
              DotTable& lockupDot, DotTable& slipDot);
};

struct SlipLayout {
    Rect graph, slip, legend;
    std::array<Rect, 3> slides;  // left and top of the braking, acceleration and lateral slides
};
// Where the view puts its graphs from the lap graph's rectangle `cur` as the previous view left it;
// `videoWidth` the video area's width, `slipLeft` the left of the GPS track view's graph.
SlipLayout slipLayout(int previousMode, Rect cur, int videoWidth, int slipLeft);

// The event dots on the circuit graph: kind 0 everything, 1 the lockup dots, 2 the slip dots; `offset`
// is added to each event's lateral acceleration to class its dot.
void drawEventMap(int kind, double offset);
// The whole map and the legend drawn again in the scheme in force, the dots classed as last drawn.
void repaintSlipView();
void openSlipView();

int Slip(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int brkadj(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int accadj(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int alat(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

}  // namespace analysis
