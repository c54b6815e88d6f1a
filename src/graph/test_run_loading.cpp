#include "graph/test_run_loading.h"

#include "core/data_browser.h"
#include "core/run_files.h"
#include "core/run_selection.h"
#include "platform/files.h"
#include "platform/ui.h"

namespace graph {

using core::companionPath;
using core::selection;

namespace {

// The test run's own video: the .avi beside it, else the .mp4.
std::string videoPathOf(std::string_view dataFilePath) {
    const std::string avi = companionPath(dataFilePath, "avi");
    return platform::testOpenRead(avi) >= 0 ? avi : companionPath(dataFilePath, "mp4");
}

}  // namespace

RunToLoad testRunToLoad(std::string_view dataFilePath) {
    // The companions are the test run's own, never those of the run last selected in the table.
    const std::string gps = companionPath(dataFilePath, "gps");
    RunToLoad run;
    run.view = {.dataFilePath = std::string(dataFilePath),
                .hasVideo = platform::testOpenRead(videoPathOf(dataFilePath)) >= 0,
                .hasGps = platform::testOpenRead(gps) >= 0,
                .withMap = false};
    if (run.view.hasGps) run.gpsPath = gps;
    return run;
}

int tdata(int, int, int event, void*, int, int) {
    if (event != platform::EVENT_COMMIT) return 0;
    const std::string folder = selection.runDirPath + "\\TEST";
    const platform::FileSelect request = {.startFolder = folder,
                                          .defaultSpec = "*.tdf",
                                          .typeList = "*.tdf",
                                          .title = "Name of File to Read",
                                          .button = platform::FileButton::Ok,
                                          .restrictFolder = false,
                                          .restrictExtension = true,
                                          .allowCancel = true,
                                          .allowNewFolders = false,
                                          .mustExist = true};
    std::string chosen;
    if (platform::fileSelectPopup(request, chosen) <= 0) return 0;
    core::writeLastRunDir(selection.runDirPath);
    const RunToLoad run = testRunToLoad(chosen);
    if (!loadRun1(run)) return 0;
    // The selection now names the test run, for everything that works on the loaded run's files.
    selection.dataFilePath = chosen;
    selection.gpsPath = companionPath(chosen, "gps");
    selection.gpsFile = run.view.hasGps ? 0 : -1;
    selection.videoPath = videoPathOf(chosen);
    selection.videoFile = run.view.hasVideo ? 0 : -1;
    return 0;
}

}  // namespace graph
