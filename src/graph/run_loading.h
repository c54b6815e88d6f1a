// Loading run 1: the data browser's double click (or a test run picked in a driver's TEST folder) reads
// the run's files, leaves the browser and opens the graph panel on the run's opening lap. A run that
// cannot be read is refused with a message and changes nothing that was loaded.
#pragma once

#include <array>
#include <string>

#include "core/run.h"
#include "core/run_error.h"
#include "graph/graph_opening.h"

namespace graph {

struct RunLoadState {
    int runLoaded = 0;                                      // 1 while a run is loaded in the graph panel
    std::array<int, core::kChannelNames> chanHasName = {};  // 1 when trace k has a name
    int bestLapRead = 0;  // the summary's best lap of the run on screen (0: none)
};

extern RunLoadState runLoad;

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

// Registers the run table and TEST DATA; call after the data browser's own callbacks.
void registerRunLoadingCallbacks();

}  // namespace graph
