// The Split Lap table: every lap entry's times at the circuit's splits (where the track enters and
// leaves each marked sector, and the lap end) and at its strip marks, the best time of every sector, and
// the ideal laps made of those bests; for one run, or for both runs of a two-run compare. Also the split
// comparison of two marked laps of run 1, drawn as one bar per split.
#pragma once

#include <array>
#include <vector>

#include "core/run.h"
#include "laps/lap_state.h"

namespace laps {

constexpr int kStripSectors = 3;

struct SplitTableState {
    int splitCount = 0;  // splits recorded for the lap last walked (at most kMaxSplits)
    // splitTime[k][L - 1]: lap-relative time (ms) of split k + 1 of lap entry L.
    std::array<std::array<double, core::kMaxLaps>, kMaxSplits> splitTime = {};
    std::array<int, kMaxSplits> bestSplitLap = {};
    std::array<double, kMaxSplits> idealSector = {};  // 0 where no timed lap set a best
    std::array<double, kStripSectors> bestStripSector = {};
    std::array<int, kStripSectors> bestStripLap = {};
    std::array<std::array<double, kStripSectors>, core::kMaxLaps> stripMarkTime = {};
    std::array<int, core::kMaxLaps> stripMarks = {};  // strip marks counted per lap entry (0..2)
    int maxStripMarks = 0;
    std::vector<double> splitDist;  // lap distance (m) by sample offset in the lap
    int splitLapIndex = 0;
    int run2RowOffset = 0;
    // The split comparison: [k][0] the reference lap's time at split k + 1, [k][1] the compared lap's.
    std::array<std::array<double, 2>, kMaxSplits> markedSplitTime = {};
    int markedSplitCount[2] = {0, 0};  // splits found in each of the two laps
};

extern SplitTableState splitTable;

// The fastest timed lap entry of the first `count` entries by its time, the earliest of equal times; 0
// when there is no timed lap.
int fastestTimedLap(const core::Run& run, int count);
// The best-time start of every split column: above any time a lap can take.
void resetBestSplits();
// Fills PANEL_9_LAPMANAGER of nav.splitLapPanel (a freshly loaded panel): run 1's block, and run 2's
// after it in a two-run compare.
void fillSplitLapTable();
// The split comparison of run 1's marked laps on PANEL_9_GRAPHCOMP. Leaves splitTable.splitCount at the
// compared lap's split count; 0 after telling the user that there are no splits (nothing drawn).
void compareLapSplits();
// The split comparison graph's plot area and grid: light (224 grey, black grid) or dark.
void colourSplitGraph(int panel, bool light);

// The circuit walk of one lap entry of a run (also what the table records): the splits' times in ms.
std::vector<double> walkLapSplits(const core::Run& run, int entry);

}  // namespace laps
