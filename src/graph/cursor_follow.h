// Following cursor 1 of the lap graph: the sample under it in the shown and the compared lap, the
// cursor line, the row marks of the channel table, the band drag, the zoom window's scrolling and the
// readouts.
#pragma once

namespace graph {

// Everything that follows cursor 1 brought to where it stands; false when nothing follows it (no lap
// plotted, or a comparison waiting for its second lap).
bool syncCursor();
// After a compare has drawn its laps: the samples under cursor 1 in the shown and the compared lap found
// again, with the map cursors, so that the readouts that follow read both laps where the cursor stands.
void findCursorSamples();
// The readouts at the cursor's sample: the channel value table and what follows it.
void refreshCursorReadouts();

// The sample of a lap (X array x, n samples, drawn moved by `shift` and flattened against the lap's ends)
// at or before `cursorX`: the last whose drawn X is not beyond it, on the time and the distance base
// alike. Walked one sample at a time from `start` (clamped into the lap); the lap's last sample past its
// end, 0 before its first sample and for an empty lap.
int sampleAtOrBefore(const double* x, int n, int start, double cursorX, double shift = 0.0);

// Samples of lap `lap` of run 1 (run 2 when `run2`), 0 for a lap outside the lap table.
int lapLength(int lap, bool run2 = false);

}  // namespace graph
