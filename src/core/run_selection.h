// The run chosen in the data browser: its data file path (run 1, or run 2 of a two-run compare), its
// summary shown on the DATA panel, and the paths and presence of its companions (.rsi, .avi or else
// .mp4, .gps, the circuit map).
#pragma once

#include <string>
#include <string_view>

namespace core {

struct RunSelection {
    std::string dataFilePath;   // run 1's .tdf
    std::string dataFilePath2;  // run 2's .tdf in a two-run compare
    std::string runDirPath;     // the driver folder of the selection, no trailing '\'
    std::string videoPath;      // base path + ".avi", or ".mp4" when there is no readable .avi
    std::string gpsPath;
    int videoFile = -1;  // >= 0 when the file can be read
    int gpsFile = -1;
    std::string circuitMapName;  // the circuit folder + ".map"; empty when the path is too short
    int browserIndex = 0;        // run number of the selected run
};

extern RunSelection selection;

// The path without its extension (the full stop after the last '\'); the path itself when it has none.
std::string_view runBasePath(std::string_view path);
bool hasExtension(std::string_view path);

// Takes the table's active cell as the selected run. 1 when it names an existing run file (paths set,
// summary shown) or when it names none but the driver has a TEST folder (TEST DATA offered); else 0.
int selectRunCell(int requester);
// Derives the companions of dataFilePath and runDirPath from it.
void deriveRunFiles();
// Makes run n of run 1's (run 2's) folder the selected run; nothing when n <= 0 or the path has no
// extension. The run-2 form derives only the summary path.
void selectRunInPath(int n);
void selectRunInPath2(int n);
int openVideoFile();
int openGpsTrackFile();

// The run table's callback: a cell chosen with the mouse or the keys becomes the selection; the right
// click shows the help picture.
int Read(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

}  // namespace core
