// Printing the graph panel: the lap graph, its readout table, the open analysis view and the floating
// circuit map, in light print colours that read on paper, on one landscape page under a heading that
// names the run, and the screen colours back afterwards.
#pragma once

namespace analysis {

// The graph panel's print button: the print dialog, then the panel in print colours. A cancel says
// nothing; a print that fails is reported. Either way the screen colours come back.
int printgraph(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

// The message of a print the printer or file did not take, naming where it went.
void reportPrintFailure();

}  // namespace analysis
