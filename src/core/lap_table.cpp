#include "core/lap_table.h"

#include <algorithm>
#include <cmath>

#include "platform/text.h"

namespace core {

namespace {

constexpr int kListLines = 33;       // lines of a scrolled lap list
constexpr int kScrollFrom = 30;      // entries from which the list scrolls
constexpr int kVideoListLines = 15;  // the same beside the video
constexpr int kVideoScrollFrom = 14;

int roundMs(double ms) { return static_cast<int>(std::llround(std::max(0.0, ms))); }

struct LapScan {
    std::array<int, kMaxLaps> bound = {};
    std::array<int, kMaxLaps> total = {};
    int count = 1;
    int bestLap = 0;
    int bestLapTime = kNoBestLapTime;
    bool cut = false;  // more lap marks than places: the table ends at the last entry that fits
    bool lastCut = false;  // the last entry runs to the end of a run cut at the sample capacity
};

// One pass over the lap clock (seconds; 0 past the decoded rows).
RunError scanLapClock(const Run& run, LapScan& scan) {
    const int rows = run.sampleCount;
    const double* lapClock = run.lapClock.data();
    auto clock = [&](int i) { return i < rows ? lapClock[i] : 0.0; };
    const double maxStep = 2000 / run.baseRate;
    const double period = 1000.0 / run.baseRate;
    const int last = std::min(rows + 1, kMaxSamples - 1);
    int m = 1;
    bool ended = false;
    double c2 = clock(0), c1 = clock(1), c0 = 0;
    for (int i = 2; i <= last && !ended; ++i, c2 = c1, c1 = c0) {
        c0 = clock(i);
        if (c0 != 0 && c1 != 0 && std::fabs(c0 - c1) > maxStep) return RunError::ClockJump;
        if (c2 == 0 || c1 != 0) continue;
        if (c0 != 0) {  // the clock restarted at row i - 1
            scan.bound[m] = i - 1;
            scan.total[m] = roundMs(1000 * c2);
            if (m == kMaxLapEntries) {  // no place for the entries after this one
                scan.cut = true;
                ended = true;
                break;
            }
            if (m >= 2 && scan.total[m] < scan.bestLapTime) {
                scan.bestLapTime = scan.total[m];
                scan.bestLap = m;
            }
            ++m;
        } else {  // two zeros: the data has ended
            scan.bound[m] = i - 2;
            scan.total[m] = roundMs(1000 * c2 - period);
            ended = true;
        }
    }
    if (!ended) {  // cut at the sample capacity, or a clock that never ran
        int lastRunning = std::min(rows, kMaxSamples) - 1;
        while (lastRunning >= 0 && clock(lastRunning) == 0) --lastRunning;
        if (lastRunning < 0) return RunError::ClockNeverStarts;
        scan.bound[m] = lastRunning;
        scan.total[m] = roundMs(1000 * clock(lastRunning) - period);
        scan.lastCut = run.samplesCut;
    }
    scan.count = m;
    return RunError::None;
}

}  // namespace

std::string lapTimeText(const LapTime& t) { return platform::format("%1d:%02d:%03d", t.min, t.s, t.ms); }

std::string lapEntryText(const Run& run, int k) {
    const std::string time = lapTimeText(run.lapTime[k]);
    if (k == 1) return "-Out- " + time;
    if (k == run.lapCount && !run.lastEntryCut) return " -In-   " + time;
    return platform::format(" -%02d-  ", k - 1) + time;
}

LapTime splitLapTime(int total) {
    LapTime t;
    t.min = total / 60000;
    t.s = total / 1000 - 60 * t.min;
    t.ms = total - 1000 * t.s - 60000 * t.min;
    return t;
}

RunError findLaps(Run& run) {
    if (run.baseRate < 1) return RunError::BadChannelTable;
    LapScan scan;
    if (const RunError error = scanLapClock(run, scan); error != RunError::None) return error;

    run.lapBound = scan.bound;
    run.lapTime = {};
    for (int k = 1; k <= scan.count; ++k) run.lapTime[k] = splitLapTime(scan.total[k]);
    run.lapCount = scan.count;
    run.bestLap = scan.bestLap;
    run.bestLapTime = scan.bestLapTime;
    run.lapTableCut = scan.cut;
    run.lastEntryCut = scan.lastCut;
    return RunError::None;
}

LapList lapListItems(const Run& run, const LapListContext& context) {
    LapList list;
    const int n = run.lapCount;
    for (int k = 1; k <= n; ++k) list.items.push_back({lapEntryText(run, k), k});
    const char* dataFile = context.english ? "DATA FILE" : "FILE DATI";
    if (context.secondRun) {
        for (const char* text : {" ", "SPLIT LAPS", "MAX-AVG-MIN", dataFile}) list.items.push_back({text, 0});
        return list;
    }
    if (n <= 2) return list;
    for (const char* text : {"", "SPLIT LAPS", "MAX-AVG-MIN"}) list.items.push_back({text, 0});
    if (context.browserRequester == 1 || context.twoRunCompare > 0) {
        list.items.push_back({dataFile, 0});
        list.items.push_back({" ", 0});
    }
    list.redText = context.browserRequester == 1;
    return list;
}

LapListSize lapListSize(int count, int twoRunCompare, int analysisMode) {
    const int extra = count > 2 ? 3 + (twoRunCompare > 0 ? 1 : 0) : 0;
    const bool video = analysisMode == kVideoViewMode;
    const int scrollFrom = video ? kVideoScrollFrom : kScrollFrom;
    if (count < scrollFrom) return {count + extra, 0};
    return {video ? kVideoListLines : kListLines, kScrollBarShown};
}

void lapListSizesWithRun2(int count1, int count2, int analysisMode, LapListSize& list1, LapListSize& list2) {
    if (analysisMode == kVideoViewMode && count1 >= kVideoScrollFrom) {
        list1 = list2 = {kVideoListLines, kScrollBarShown};
        return;
    }
    list1 = lapListSize(count1, 1, analysisMode);
    list2 = lapListSize(count2, 1, analysisMode);
}

int openingEntryOfRun2(const Run& run) { return run.bestLap > 0 ? run.bestLap : 1; }

int openingEntry(int bestLapRead, const Run& run) {
    const int entry = bestLapRead + 1;
    // The lap search never counts the piece the cut left, so bestLap is the fastest whole lap listed.
    if (run.lastEntryCut && entry >= run.lapCount) return openingEntryOfRun2(run);
    return std::max(1, std::min(entry, run.lapCount));
}

std::string lapLabel(int entry, const Run& run) {
    const int lapCount = run.lapCount;
    const bool inLap = entry == lapCount && !run.lastEntryCut;
    const std::string first = entry <= 1 ? "Out" : inLap ? "In" : std::to_string(entry - 1);
    return platform::format("%s/%d", first.c_str(), lapCount);
}

}  // namespace core
