/*
 * Loads a test run picked from the TEST folder of the run directory. The file dialog gives the
 * data file, testRunToLoad opens the GPS and video companions beside it and records them in the
 * run selection, and loadRun1 receives the run.
 */
#include "core/test_run_loading.h"

#include "core/data_browser.h"
#include "core/run_files.h"
#include "core/run_selection.h"
#include "platform/files.h"
#include "platform/ui.h"

namespace core {

RunToLoad testRunToLoad(std::string_view dataFilePath) {
    // The companions are the test run's own, never those of the run last selected in the table.
    const std::string gps = companionPath(dataFilePath, "gps");
    // AVI is tried first. When it cannot be opened for reading, the MP4 path is kept, whether it
    // opens or not.
    std::string video = companionPath(dataFilePath, "avi");
    if (platform::testOpenRead(video) < 0) video = companionPath(dataFilePath, "mp4");
    selection.gpsPath = gps;
    selection.gpsFile = platform::testOpenRead(gps);
    selection.videoPath = video;
    // A result of 0 or more means the companion opened; hasVideo and hasGps follow these results.
    selection.videoFile = platform::testOpenRead(video);

    RunToLoad run;
    run.view = {.dataFilePath = std::string(dataFilePath),
                .hasVideo = selection.videoFile >= 0,
                .hasGps = selection.gpsFile >= 0,
                .withMap = false};
    // gpsPath is set only when the GPS companion opened.
    if (selection.gpsFile >= 0) run.gpsPath = gps;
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
    // Cancel or failure, a result of 0 or below, leaves the selection as it was.
    if (platform::fileSelectPopup(request, chosen) <= 0) return 0;
    selection.dataFilePath = chosen;
    // The run directory, not its TEST folder, is stored as the last one used.
    writeLastRunDir(selection.runDirPath);
    loadRun1(testRunToLoad(chosen));
    return 0;
}

}  // namespace core
