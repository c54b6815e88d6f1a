// The X of a lap: seconds from the lap's start on the time base, metres on the distance base. With a
// circuit known, a lap distance within the tolerance of the circuit's length is first stretched or
// shrunk so that the lap ends exactly on that length.
#pragma once

namespace graph {

// source 0: run 1's lap curLap, distances in lapDist, into lapX (target 0) or lapXRef (target > 0);
// otherwise run 2's lap curLap2, distances in lapDist2, into lapX2.
void buildLapXAxis(int toleranceMetres, int target, int source);

// Samples of lap `lap` of a lap table, clamped to the per-lap capacity; 0 for a lap outside the table.
struct LapWindow {
    int start = 0;
    int n = 0;
};
LapWindow lapWindow(const int* lapBound, int lapCount, int lap);

}  // namespace graph
