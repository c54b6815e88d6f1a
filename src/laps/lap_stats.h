// Per-lap channel statistics: every recorded channel of one lap converted to physical values, smoothed
// by its row's low-pass filter, and measured (maximum, minimum, median), for a lap of run 1 or of run 2.
#pragma once

#include <array>

#include "core/run.h"
#include "graph/graph_state.h"

namespace laps {

constexpr int kStatTraces = 15;  // traces 1 to 15

// Entry k - 1 for trace k: {maximum, minimum, median}.
using LapStatsBlock = std::array<std::array<double, 3>, kStatTraces>;

extern LapStatsBlock lapStats;   // run 1's lap last measured
extern LapStatsBlock lapStats2;  // run 2's

// The median of each trace of run 2's lap last measured (its extremes go where the two-run compare
// keeps them: twoRun.cmpChanMax / cmpChanMin and their offsets in graph::compareValues).
extern graph::TraceDoubles cmpChanMedian;

// Lap `lap` (lap-list position) of run 1: writes lapStats and the lap's extremes, medians and band
// scales into the graph's per-trace slots. A trace the run did not record keeps its slots.
void lapChannelStats1(int lap);
// The same for run 2, with its row filters from the pairing with run 1; writes lapStats2 and run 2's
// extremes and medians.
void lapChannelStats2(int lap);

// Trace k (1..15) of the run was recorded.
bool traceRecorded(const core::Run& run, int k);
// Run 2's trace that carries run 1's trace k by the pairing (the first of that name), -1 when none.
int run2TraceOf(int k);

}  // namespace laps
