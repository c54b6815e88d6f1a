// The run store: c:\MORVEX\QUORVIST\data\<year>\<circuit>\<day>\<driver>[\TEST], and the names of a
// run's files: <date prefix><first four characters of the driver><run number in three digits><extension>.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace core {

enum RunFileKind { kRunDat, kRunLin, kRunRsi, kRunTdf, kRunGps, kRunFileKinds };
constexpr int kMaxTestRuns = 100;
constexpr int kMaxRunNumber = 999;
constexpr int kDriverPartLength = 4;

struct RunStorePaths {
    std::string runDriverShort;                           // first four characters of the driver folder name
    std::string offloadDirPath;                           // the folder of the run's files
    std::array<std::string, kRunFileKinds> runFilePaths;  // .dat, .lin, .rsi, .tdf, .gps
};

extern RunStorePaths runStore;

// "c:\MORVEX\QUORVIST\data": the run store is always on drive c:.
std::string runStoreRoot();

// A name from the logger made fit to be one folder or file-name part: separators, reserved and control
// characters become '_', leading blanks and trailing blanks and dots go, and a name left empty becomes
// "UNKNOWN" (so "." and ".." never name a folder).
std::string safeFolderName(std::string_view name);

// The driver's part of a run's name: the first four characters of the driver's folder name.
std::string driverShortName();

// Creates the run's folders and sets runStore for the next run to offload (the logger state names them).
// A lap mark count of 0 puts the run into the driver's TEST folder under the first free number 1..100.
// Returns false, with every path empty, when no path can be given: the TEST folder is full, the run
// number from the logger's counters is outside 1..999, or a folder cannot be created.
bool makeRunFilePaths(int lapMarkCount);

}  // namespace core
