// Loading run 1: the data browser's double click (or a test run picked in a driver's TEST folder) reads
// the run's files, leaves the browser and opens the graph panel on the run's opening lap. A run that
// cannot be read is refused with a message and changes nothing that was loaded.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "core/graph_opening.h"
#include "core/run.h"
#include "core/run_error.h"

namespace core {

struct RunLoadState {
    int runLoaded = 0;                                // 1 while a run is loaded in the graph panel
    std::array<int, kChannelNames> chanHasName = {};  // 1 when trace k has a name
};

extern RunLoadState runLoad;

// What loading and leaving call in the comparison, the strip editor and the analysis views; each does
// nothing while its part of the program is not there.
struct RunLoadingServices {
    std::function<void()> loadSecondRun;            // the double click while run 2 of a compare is picked
    std::function<void(int mode)> compareRunsPlot;  // mode 2: run 1 of a compare picked again
    std::function<void()> restoreSingleRunView;     // ends a two-run compare, run 1 alone on the graph
    std::function<void()> settleStripEdits;         // asks to keep or undo strip edits not yet confirmed
    std::function<void()> closeAnalysisView;        // saves the open view's settings and closes it
    std::function<void()> endDeltaTool;             // the cursor delta tool off: a new run is on the graph
};

extern RunLoadingServices runLoadingServices;

// The run to put on the graph panel and the entry it opens on.
struct RunToLoad {
    LoadedRunView view;
    std::string gpsPath;  // empty: no GPS fixes
    int bestLapRead = 0;  // the summary's best lap; the run opens on the entry after it (0: the out lap)
};

// Reads the run and shows it; false when it was refused (message shown, nothing changed, or the main
// menu for a run whose lap clock is malformed).
bool loadRun1(const RunToLoad& run);
// The double click on the browser's active cell.
void loadRunFromBrowser();

// The callback of the browser's run table: a double click loads, every other event selects as before.
int readRunTable(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

// Registers the run table, TEST DATA and the ways out of the browser and the graph panel; call after the
// data browser's own callbacks.
void registerRunLoadingCallbacks();

}  // namespace core
