// The values of the lap in view, trace by trace: converted to physical units, optionally smoothed by a
// low-pass filter, measured (extremes, median), given their band's scale and placed in their band.
#pragma once

namespace graph {

// The lap in view: rows start .. start + n - 1 of run 1's samples.
struct LapSpan {
    int start = 0;
    int n = 0;
};

// Copies the lap's rows of run 1's samples column by column (rows past the sample store, and every row of
// a run never allocated, read 0); the traces below and the lap's distance read the lap from these copies.
void gatherLapColumns(const LapSpan& lap);
// Column `column` of the lap last gathered: its first row, then the rows after it (two more than the lap).
const double* lapColumn(int column);

// Trace 0, the other axis quantity: distance on the time base, time on the distance base.
void computeTrace0(const LapSpan& lap);
// Traces 1 to 16 in order, from the lap's columns; a trace whose channel the run did not record is
// skipped and keeps the products of the last lap that had it.
void computeTraces(const LapSpan& lap);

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
