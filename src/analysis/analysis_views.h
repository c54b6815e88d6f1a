// What the rest of the program asks of the open analysis view: redraw it for the lap now shown, follow
// the main graph's cursor, and close it when the graph panel is left.
#pragma once

namespace analysis {

// The open view redrawn after a lap change.
void redrawAnalysisView(int analysisMode);
// The open view's cursors to the sample under the main graph's cursor.
void moveViewCursors();
// Leaving the graph panel: the settings saved, no view open.
void closeAnalysisView();

void registerAnalysisCallbacks();

}  // namespace analysis
