// The ways out of data analysis: from the graph panel back to the browser (the run stays loaded) or to
// the main menu, and from the browser back to the compare, to the run that was loaded, or to the main
// menu. No way leaves the user without a window.
#pragma once

namespace graph {

// Closes data analysis: the analysis view's settings saved, the compare cells and flags cleared, the
// graph panel and its map panel discarded, the full main menu shown.
void endDataAnalysis();

int chdir(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int exitdata(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
// The browser's EXIT button.
int leaveBrowser(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

void registerBrowserExitCallbacks();

}  // namespace graph
