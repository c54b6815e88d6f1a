/*
 * Checks how findLaps splits a run's lap clock into entries (out lap, laps, in lap), filling their
 * bounds lapBound and times lapTime, and how it refuses clocks it cannot split. lapListItems and
 * lapListSize turn those entries into the lap list's rows and height, while openingEntry,
 * openingEntryOfRun2 and lapLabel choose and name the entry shown first. Most tests share one
 * static Run through lapRun, so runWithClock clears what the previous test wrote, and findLaps
 * runs before the list functions read the entries.
 */
#include "core/lap_table.h"

#include <gtest/gtest.h>

#include <algorithm>

using core::LapListContext;

namespace {

// The one Run shared by the tests; allocateRun is applied to it on every call before it is handed
// out.
core::Run& lapRun() {
    static core::Run run;
    core::allocateRun(run);
    return run;
}

// A decoded run whose lap clock is `clock` (ms) followed by zeros.
core::Run& runWithClock(const std::vector<double>& clock, int baseRate = 10) {
    core::Run& run = lapRun();
    // Clears the previous clock up to its count plus three, so samples left by a longer run cannot
    // leak into this one.
    std::fill(run.lapClock.begin(), run.lapClock.begin() + run.sampleCount + 3, 0.0);
    // Milliseconds become seconds in lapClock.
    for (std::size_t i = 0; i < clock.size(); ++i) run.lapClock[i] = clock[i] / 1000.0;
    // Three zero samples follow the given clock; two zeros in a row end the data, as the
    // double-zero case shows.
    run.sampleCount = static_cast<int>(clock.size()) + 3;
    run.baseRate = baseRate;
    return run;
}

// Clock of one list entry: 0, 100, ... ms for `samples` samples at 10 Hz.
void appendEntry(std::vector<double>& clock, int samples, int stepMs = 100) {
    // Each entry restarts at 0, so entries appended back to back have a single zero, a lap mark,
    // between them.
    for (int j = 0; j < samples; ++j) clock.push_back(j * stepMs);
}

std::vector<std::string> texts(const core::LapList& list) {
    std::vector<std::string> out;
    for (const auto& item : list.items) out.push_back(item.text);
    return out;
}

std::vector<int> bounds(const core::Run& run) {
    // lapCount entries have lapCount + 1 bounds: the first sample, then the end of each entry.
    return std::vector<int>(run.lapBound.begin(), run.lapBound.begin() + run.lapCount + 1);
}

}  // namespace

TEST(LapTable, EntriesFromTheLapClock) {
    struct Case {
        const char* what;
        std::vector<double> clock;
        std::vector<int> bounds;
        std::vector<int> totals;  // ms
    };
    // An entry ended by a lap mark takes the clock value just before the zero; an entry ended by
    // the data's end takes one period below its last value, so 0 to 400 gives 300. In the
    // double-zero case the data ends at sample 2, so its only entry gives 200 − 100 = 100.
    const Case cases[] = {
        {"no restart: one entry, a period short", {0, 100, 200, 300, 400}, {0, 4}, {300}},
        {"single zero is a lap mark", {0, 100, 200, 0, 100, 200, 300}, {0, 3, 6}, {200, 200}},
        {"double zero ends the data", {0, 100, 200, 0, 0, 100, 200}, {0, 2}, {100}},
        {"two restarts: four entries",
         {0, 100, 0, 100, 200, 0, 100, 0, 100, 200, 300},
         {0, 2, 5, 7, 10},
         {100, 200, 100, 200}},
    };
    for (const Case& c : cases) {
        core::Run& run = runWithClock(c.clock);
        ASSERT_EQ(core::findLaps(run), core::RunError::None) << c.what;
        EXPECT_EQ(bounds(run), c.bounds) << c.what;
        for (int k = 1; k <= run.lapCount; ++k) {
            const core::LapTime t = run.lapTime[k];
            // Total in ms from the split parts, e.g. 1 min 23 s 456 ms gives 83456.
            EXPECT_EQ(t.min * 60000 + t.s * 1000 + t.ms, c.totals[k - 1]) << c.what << " entry " << k;
        }
    }
}

TEST(LapTable, ListTextsAndTrailingRows) {
    std::vector<double> clock;
    appendEntry(clock, 5);
    appendEntry(clock, 601);  // 60.000 s
    appendEntry(clock, 600);  // 59.900 s
    appendEntry(clock, 3);
    // At 100 ms a sample: the out entry runs 0 to 400 and closes at a mark, so it keeps 400; 601
    // samples end at 60000 ms, 600 at 59900; the in entry's 3 samples end at 200, giving 100, one
    // period less.
    core::Run& run = runWithClock(clock);
    ASSERT_EQ(core::findLaps(run), core::RunError::None);
    // Lap rows are numbered in two digits between dashes; the out and in entries are named
    // instead.
    const std::vector<std::string> entries = {"-Out- 0:00:400", " -01-  1:00:000", " -02-  0:59:900",
                                              " -In-   0:00:100"};

    struct Case {
        const char* what;
        LapListContext context;
        std::vector<std::string> after;
        bool red;
    };
    // In these cases a true first field puts a blank row before SPLIT LAPS and drops the trailing
    // blank, a nonzero third field adds the file row, a false fourth field gives the Italian text,
    // and the text is red only when the second field is 1.
    const Case cases[] = {
        {"single run", {false, 0, 0, true}, {"", "SPLIT LAPS", "MAX-AVG-MIN"}, false},
        {"run 1 picked again",
         {false, 1, 1, true},
         {"", "SPLIT LAPS", "MAX-AVG-MIN", "DATA FILE", " "},
         true},
        {"compare in Italian",
         {false, 0, 1, false},
         {"", "SPLIT LAPS", "MAX-AVG-MIN", "FILE DATI", " "},
         false},
        {"second run", {true, 0, 1, true}, {" ", "SPLIT LAPS", "MAX-AVG-MIN", "DATA FILE"}, false},
    };
    for (const Case& c : cases) {
        const core::LapList list = core::lapListItems(run, c.context);
        std::vector<std::string> expected = entries;
        expected.insert(expected.end(), c.after.begin(), c.after.end());
        EXPECT_EQ(texts(list), expected) << c.what;
        EXPECT_EQ(list.redText, c.red) << c.what;
        // The first lap row's value is 2 in every context.
        EXPECT_EQ(list.items[1].value, 2) << c.what;
    }

    // One entry alone, read with a default context, gives just its own row and nothing after it.
    core::Run& single = runWithClock({0, 100, 200});
    ASSERT_EQ(core::findLaps(single), core::RunError::None);
    EXPECT_EQ(texts(core::lapListItems(single, {})), std::vector<std::string>{"-Out- 0:00:100"});
}

TEST(LapTable, TimeSplitAroundAMinute) {
    struct Case {
        int total;
        int min, s, ms;
    };
    // 59999 stays under a minute, 60000 carries over to exactly 1 min, and 83456 is 1 min, 23 s,
    // 456 ms.
    for (const Case& c : {Case{59999, 0, 59, 999}, Case{60000, 1, 0, 0}, Case{83456, 1, 23, 456}}) {
        const core::LapTime t = core::splitLapTime(c.total);
        EXPECT_EQ(t.min, c.min) << c.total;
        EXPECT_EQ(t.s, c.s) << c.total;
        EXPECT_EQ(t.ms, c.ms) << c.total;
    }
}

TEST(LapTable, ClockJumpIsMalformedButAJumpToZeroIsNot) {
    // 100 rows a second: running values may differ by at most 20 s.
    core::Run& run = runWithClock({0, 10, 20}, 100);
    ASSERT_EQ(core::findLaps(run), core::RunError::None);
    const auto before = run.lapBound;
    // From 20 ms to 25020 ms is a 25 s step, over the 20 s allowed at 100 rows a second.
    core::Run& jumped = runWithClock({0, 10, 20, 25020, 25030}, 100);
    EXPECT_EQ(core::findLaps(jumped), core::RunError::ClockJump);
    EXPECT_EQ(jumped.lapBound, before);  // the table is left as it was
    // Steps of 15 s stay within the limit, and the fall from 90 s to 0 is read as a lap mark,
    // giving two entries.
    core::Run& toZero = runWithClock({0, 15000, 30000, 45000, 60000, 75000, 90000, 0, 15000}, 100);
    EXPECT_EQ(core::findLaps(toZero), core::RunError::None);  // 90 s to 0 is a lap mark
    EXPECT_EQ(toZero.lapCount, 2);
}

TEST(LapTable, RefusesRunsItCannotSplit) {
    core::Run& zero = runWithClock({0, 0, 0, 0});
    // A clock that is zero throughout never starts an entry.
    EXPECT_EQ(core::findLaps(zero), core::RunError::ClockNeverStarts);

    std::vector<double> clock;
    // kMaxLapEntries + 1 entries of 3 samples; dropping the last 3 samples leaves exactly
    // kMaxLapEntries.
    for (int k = 0; k < core::kMaxLapEntries + 1; ++k) appendEntry(clock, 3);
    clock.resize(clock.size() - 3);  // exactly 199 entries fit
    core::Run& fits = runWithClock(clock);
    ASSERT_EQ(core::findLaps(fits), core::RunError::None);
    EXPECT_EQ(fits.lapCount, core::kMaxLapEntries);
    EXPECT_FALSE(fits.lapTableCut);
}

TEST(LapTable, MoreEntriesThanPlacesEndAtTheLastMarkThatFits) {
    std::vector<double> clock;
    // Three entries more than the table holds.
    for (int k = 0; k < core::kMaxLapEntries + 3; ++k) appendEntry(clock, 3);
    core::Run& many = runWithClock(clock);
    ASSERT_EQ(core::findLaps(many), core::RunError::None);
    EXPECT_TRUE(many.lapTableCut);
    EXPECT_EQ(many.lapCount, core::kMaxLapEntries);
    // The last listed entry is a whole lap, closed at its own mark.
    EXPECT_EQ(many.lapBound[core::kMaxLapEntries], 3 * core::kMaxLapEntries);
    // An entry closed at a mark keeps the value before it, 200, not one period less as an entry
    // ended by the data's end would.
    EXPECT_EQ(many.lapTime[core::kMaxLapEntries].ms, 200);
}

TEST(LapTable, RunCutAtTheSampleCapacityClosesItsLastEntry) {
    core::Run& run = lapRun();
    // A ramp from 0 to 499.9 s restarting every 5000 samples, filling every sample place with no
    // zeros after it.
    for (int i = 0; i < core::kMaxSamples; ++i) run.lapClock[i] = (i % 5000) / 10.0;
    run.sampleCount = core::kMaxSamples;
    run.baseRate = 10;
    ASSERT_EQ(core::findLaps(run), core::RunError::None);
    EXPECT_EQ(run.lapCount, core::kMaxSamples / 5000);
    // The last entry closes at the final sample place.
    EXPECT_EQ(run.lapBound[run.lapCount], core::kMaxSamples - 1);
    // Zeroes the whole clock and the count, since later tests reuse this shared run.
    std::fill(run.lapClock.begin(), run.lapClock.end(), 0.0);
    run.sampleCount = 0;
}

TEST(LapTable, BestLapOfTheSecondRun) {
    struct Case {
        const char* what;
        std::vector<int> entrySamples;
        int opening;
    };
    // At 100 ms a sample, n samples last (n − 1) × 0.1 s: 949 samples give 94.8 s, the shortest
    // lap, at entry 4; equal laps open the earlier entry; 5001 and 5002 samples give 500.0 and
    // 500.1 s, neither under 500 s, so entry 1 opens; the in lap of 300 samples is shorter than
    // lap 1 but is never chosen.
    const Case cases[] = {
        {"shorter later lap", {5, 953, 960, 949, 4}, 4},
        {"equal laps: the earlier", {5, 949, 960, 949, 4}, 2},
        {"no lap under 500 s", {5, 5001, 5002, 4}, 1},
        {"in lap never counts", {5, 900, 300}, 2},
    };
    for (const Case& c : cases) {
        std::vector<double> clock;
        for (int n : c.entrySamples) appendEntry(clock, n);
        core::Run& run = runWithClock(clock);
        ASSERT_EQ(core::findLaps(run), core::RunError::None) << c.what;
        EXPECT_EQ(core::openingEntryOfRun2(run), c.opening) << c.what;
    }
}

TEST(LapTable, OpeningEntryAndLabel) {
    struct Case {
        int bestLapRead;
        int entry;
        const char* label;
    };
    // Five entries: out lap, laps 1-3, in lap.
    core::Run run;
    run.lapCount = 5;
    // A bestLapRead of 0 or below opens entry 1, the out lap; lap n opens entry n + 1; 4 and
    // anything beyond reach entry 5, the in lap.
    for (const Case& c : {Case{0, 1, "Out/5"}, Case{-1, 1, "Out/5"}, Case{2, 3, "2/5"}, Case{4, 5, "In/5"},
                          Case{9, 5, "In/5"}}) {
        const int entry = core::openingEntry(c.bestLapRead, run);
        EXPECT_EQ(entry, c.entry) << c.bestLapRead;
        EXPECT_EQ(core::lapLabel(entry, run), c.label) << c.bestLapRead;
    }
    // A run cut short at the samples it can hold ends on lap 4, not on its in lap; a summary whose best
    // lap is that piece or one the cut lost opens the fastest whole lap listed (the out lap when none).
    run.lastEntryCut = true;
    EXPECT_EQ(core::lapLabel(5, run), "4/5");
    struct Cut {
        int bestLapRead, fastest, entry;
    };
    // While bestLapRead names a whole lap it decides the entry, so 2 opens entry 3; when it names
    // the cut piece or beyond, the entry opened is run.bestLap, and a bestLap of 0 opens entry 1.
    for (const Cut& c : {Cut{2, 4, 3}, Cut{4, 3, 3}, Cut{9, 2, 2}, Cut{9, 0, 1}}) {
        run.bestLap = c.fastest;
        EXPECT_EQ(core::openingEntry(c.bestLapRead, run), c.entry) << c.bestLapRead << " " << c.fastest;
    }
}

TEST(LapTable, ListSizes) {
    struct Case {
        int count, twoRunCompare, mode;
        int lines, scrollBar;
    };
    // With mode 0, 3 entries give 6 lines and 29 give 32, three rows more; 30 stop at 33 with a
    // scroll bar of 2; the two-run compare adds a row, so 29 reach 33. With mode 5, 13 give 16
    // lines but 14 drop to 15 with a scroll bar.
    const Case cases[] = {
        {2, 0, 0, 2, 0},   {3, 0, 0, 6, 0},   {29, 0, 0, 32, 0}, {30, 0, 0, 33, 2},
        {29, 1, 0, 33, 0}, {13, 0, 5, 16, 0}, {14, 0, 5, 15, 2},
    };
    for (const Case& c : cases) {
        const core::LapListSize size = core::lapListSize(c.count, c.twoRunCompare, c.mode);
        EXPECT_EQ(size.lines, c.lines) << c.count << " " << c.mode;
        EXPECT_EQ(size.scrollBar, c.scrollBar) << c.count << " " << c.mode;
    }
    core::LapListSize one, two;
    // Run 2's 14 entries in mode 5 give 15 lines and a scroll bar, as alone; run 1 gets one row
    // more than alone: 17 for 13 entries, 7 for 3.
    core::lapListSizesWithRun2(14, 3, 5, one, two);
    EXPECT_EQ(two.lines, 15);
    EXPECT_EQ(two.scrollBar, 2);
    core::lapListSizesWithRun2(13, 14, 5, one, two);
    EXPECT_EQ(one.lines, 17);
    EXPECT_EQ(two.lines, 15);
    core::lapListSizesWithRun2(3, 40, 0, one, two);
    EXPECT_EQ(one.lines, 7);
    EXPECT_EQ(two.lines, 33);
}
