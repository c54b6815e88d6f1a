// Why a run's files were refused. Every refusal leaves the run that was loaded as it was.
#pragma once

#include <string>

namespace core {

enum class RunError {
    None,
    MissingFile,       // a .tdf, .dat, .lin or .gps that cannot be opened
    EmptyFile,         // a file with nothing in it, or a .lin with fewer than 273 numbers
    TooManyWords,      // a .tdf beyond the raw word capacity
    BadWordText,       // a .tdf in text form with something other than numbers
    BadGpsCount,       // a .gps count that is not a finite whole number matching the file
    BadChannelTable,   // presence codes outside the channels, rates of 0, a frame the decoder cannot walk
    ClockNeverStarts,  // no sample with a running lap clock
    ClockJump,         // two running clock values further apart than the data allows
};

// Message box title and text in the language of the user interface.
const char* runErrorTitle();
const char* runErrorText(RunError error);
// The notices of a run that loaded: a .gps that could not be read, a lap table cut at its last place, a
// run longer than the program holds.
const char* noticeTitle();
const char* gpsUnreadableText();
const char* lapsCutText();
// A run longer than the sample matrix holds, shown as its first `lapCount` list entries, the last cut short.
std::string runTooLongText(int lapCount);

}  // namespace core
