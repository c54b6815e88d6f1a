// The analysis views that share the graph panel (chosen by analysisMode): what the graph, the lap
// display and the ways out of data analysis ask of them.
#pragma once

namespace analysis {

// Saves the open view's settings and closes it.
void closeAnalysisView();
// Redraws the view of mode `analysisMode` for the lap now in view.
void redrawAnalysisView(int analysisMode);
// A run loaded into the open view of mode `analysisMode`: the lap's replot showed the panel's single-lap
// buttons, and the GPS track and video views, which hide some of them, hide them again.
void settleViewAfterRunLoad(int analysisMode);
// Moves the open view's cursors to the sample under the graph's cursor.
void moveViewCursors();
// Redraws the slip view's zones and circuit.
void redrawSlipView();
// Redraws the circuit map coloured by a channel.
void redrawChannelMap();
// Brings the open view in step with a compare just drawn: the circuit window's gears and lanes of the
// reference and the compared lap, and, with `histograms`, the histogram and XY graphs of both laps.
void redrawCompareView(bool histograms);

void registerAnalysisCallbacks();

}  // namespace analysis
