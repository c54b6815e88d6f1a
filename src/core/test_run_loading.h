// Test runs: runs recorded without a lap mark are kept in the TEST folder of their driver and are not
// listed in the browser's table; the TEST DATA button picks one with a file dialog and loads it as run 1.
#pragma once

#include <string>
#include <string_view>

#include "core/run_loading.h"

namespace core {

// A test run as it is loaded: its own companions (the .gps and the .avi, else .mp4, beside it), no map,
// opening on the out lap.
RunToLoad testRunToLoad(std::string_view dataFilePath);

int tdata(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

}  // namespace core
