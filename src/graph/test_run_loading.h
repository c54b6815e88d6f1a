// Test runs: runs recorded without a lap mark are kept in the TEST folder of their driver and are not
// listed in the browser's table; the TEST DATA button picks one with a file dialog and loads it as run 1.
#pragma once

#include <string>
#include <string_view>

#include "graph/run_loading.h"

namespace graph {

// A test run as it is loaded: its own companions (the .gps and the .avi, else .mp4, beside it), no map,
// opening on the out lap. The selection takes the test run's paths only once it has loaded.
RunToLoad testRunToLoad(std::string_view dataFilePath);

int tdata(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

}  // namespace graph
