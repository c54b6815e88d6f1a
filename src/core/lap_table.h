// The lap table: a decoded run split into lap list entries (out lap, timed laps, in lap) by its lap
// clock, the entries' times, the lap list texts and sizes, and the entry a freshly loaded run opens on.
#pragma once

#include <string>
#include <vector>

#include "core/run.h"
#include "core/run_error.h"

namespace core {

constexpr int kMaxLapEntries = kMaxLaps - 1;
constexpr int kNoBestLapTime = 500000;  // ms; a lap of 500 s or more is never the best

// Finds the laps of a decoded run from its lap clock at its own base rate: fills lapBound, lapTime
// (split into min, s, ms), lapCount, bestLap and bestLapTime. A clock jump between two running samples
// or a clock that never runs refuses the run and leaves the lap table as it was. A run of more entries
// than the table holds keeps its first 199, the last ending at its own lap mark, and sets lapTableCut.
RunError findLaps(Run& run);

// Minutes, seconds and milliseconds of a total in ms, truncating.
LapTime splitLapTime(int totalMs);

// A lap time as the lists and tables write it: "1:05:007".
std::string lapTimeText(const LapTime& time);
// The lap list text of entry k (1..lapCount) of a run: "-Out- 1:05:007", " -03-  1:05:007",
// " -In-   1:05:007". A last entry cut short by the sample capacity is numbered as a lap, not the in lap.
std::string lapEntryText(const Run& run, int entry);

struct LapListItem {
    std::string text;
    int value = 0;  // the entry number; 0 for the rows after the entries
};

struct LapList {
    std::vector<LapListItem> items;
    bool redText = false;  // run 1 picked again for a compare
};

struct LapListContext {
    bool secondRun = false;  // the list of run 2 of a two-run compare
    int browserRequester = 0;
    int twoRunCompare = 0;
    bool english = true;
};

// The items of a run's lap list: one per entry, then the rows the lap list callbacks tell apart by
// position (blank, "SPLIT LAPS", "MAX-AVG-MIN" and, in a compare, "DATA FILE").
LapList lapListItems(const Run& run, const LapListContext& context);

constexpr int kVideoViewMode = 5;  // analysisMode of the graph shared with the video
constexpr int kScrollBarShown = 2;

struct LapListSize {
    int lines = 0;
    int scrollBar = 0;  // kScrollBarShown or 0
};

// Visible lines of a lap list of `count` entries.
LapListSize lapListSize(int count, int twoRunCompare, int analysisMode);
// Both lists once run 2 is loaded: in the video view run 1's count decides for both when it is 14 or more.
void lapListSizesWithRun2(int count1, int count2, int analysisMode, LapListSize& list1, LapListSize& list2);

// The entry run 1 opens on: the summary's best lap number + 1, the in lap when that lies beyond the count.
// A run cut at the samples it can hold has lost the laps after the cut, and its last entry is a piece of a
// lap: when the summary's best lap is that piece or lies beyond it, the run opens on its fastest whole lap.
int openingEntry(int bestLapRead, const Run& run);
// The opening entry of run 2: its best lap, or the out lap when no lap was timed.
int openingEntryOfRun2(const Run& run);
// The lap label "Out/5", "3/5", "In/5" of an entry of a run; a last entry cut short is labelled with its
// lap number ("4/5").
std::string lapLabel(int entry, const Run& run);

}  // namespace core
