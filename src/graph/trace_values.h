// The values of the lap in view, trace by trace: converted to physical units, optionally smoothed by a
// low-pass filter, measured (extremes, median), given their band's scale and placed in their band.
#pragma once

#include <array>

#include "channels/channel_state.h"
#include "core/run.h"
#include "graph/graph_state.h"

namespace graph {

// The lap in view: rows start .. start + n - 1 of run 1's samples.
struct LapSpan {
    int start = 0;
    int n = 0;
};

// Copies the lap's rows of run 1's (or `run`'s) samples column by column (rows past the sample store, and every row of
// a run never allocated, read 0); the traces below and the lap's distance read the lap from these copies.
void gatherLapColumns(const LapSpan& lap);
void gatherLapColumns(const LapSpan& lap, const core::Run& run);
// Column `column` of the lap last gathered: its first row, then the rows after it (two more than the lap).
const double* lapColumn(int column);

// The lap's cumulative distance in lapDist (or `out`; metres), from its speed and time columns.
void computeLapDistance(const LapSpan& lap, double* out = nullptr);

// Where a pass over the lap puts each trace's physical values, and which pass it is: the lap plot
// (stage 0) or a same-run comparison drawing its reference (stage 1) or its compared lap (stage 2).
// A comparison smooths trace 0 with its row's filter (unshifted), counts splits on two samples, leaves
// the split counter unfiltered and its markers alone, keeps the reference's extremes for traces 0..2 at
// stage 2, and computes no lean angle without a yaw channel.
// A lap of another run than run 1 is converted from that run's own samples, channel table, rate and
// header, with row settings of its own; each trace keeps its own extremes and is placed in its band by
// the fixed range given here. Only the choice of the lean angle stays run 1's (its trace 13's name).
struct TraceSource {
    core::Run* run = nullptr;
    const double* distance = nullptr;  // the lap's distances (none: lapDist)
    std::array<int, kTraces> filterOrder = {}, filterFreq = {};
    std::array<channels::StripBand, kTraces> band = {};
    TraceDoubles scaleMax = {}, scaleMin = {};
};
struct TraceTarget {
    std::array<double*, kTraces> physical = {};  // kLapCapacity values each
    int* physicalExtent = nullptr;  // by trace: every physical entry from here on is 0; none: not known
    int compareStage = 0;
    const TraceSource* source = nullptr;  // none: run 1's lap with run 1's rows
};
// The lap plot's target: the physical values in chanVal.
TraceTarget lapPlotTarget();

// Trace 0, the other axis quantity: distance on the time base, time on the distance base.
void computeTrace0(const LapSpan& lap, const TraceTarget& target = lapPlotTarget());
// Traces 1 to 16 in order, from the lap's columns; a trace whose channel the run did not record is
// skipped and keeps the products of the last lap that had it.
void computeTraces(const LapSpan& lap, const TraceTarget& target = lapPlotTarget());
// The lean trace has its input: a lean channel is computed from the yaw channel of trace 12.
bool leanHasYaw();

// Trace k's channel was recorded (traces 3..16 carry a presence code in the channel table).
bool tracePresent(int k);
// The run names trace k.
bool chanHasName(int k);
// Trace k is drawn: its row is enabled, the run names it and recorded it.
bool traceShown(int k);

// Samples the low-pass filter of this order and cut-off is read back at, after the padding; < 0 when
// the filter cannot be used at the current sampling rate.
int filterDelay(int order, int cutoff);

}  // namespace graph
