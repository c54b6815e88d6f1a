// Services of the circuit maps and the cursor readouts that the lap plot calls. Those parts of the
// program fill these in when they start; an empty hook answers "no circuit" or does nothing.
#pragma once

#include <functional>

namespace graph {

struct GraphHooks {
    std::function<bool()> circuitLoaded;      // a circuit map is loaded
    std::function<bool()> circuitMapShown;    // the Circuit Mapping panel shows a map
    std::function<double()> circuitLength;    // metres
    std::function<void()> plotSectorBands;    // the circuit's sectors shaded along the lap graph
    std::function<void()> deleteSectorPlots;  // the sector bands and labels of the last plot
    // The channel value table at the cursor (which: 0 at the cursor, 1 maxima, 2 minima).
    std::function<void(int compareStage, int twoRunCompare, int which)> updateChannelTable;

    // Laps, splits and comparison.
    std::function<bool()> deltaActive;           // the delta tool is on
    std::function<void()> endDeltaTool;          // tool off, its line and band deleted
    std::function<void()> restoreSingleRunView;  // every compare and view left, the lap of run 1 alone
    std::function<void(int mode)> showLap;       // the lap named by the lap label
    std::function<void(int mode)> compareRunsPlot;
    std::function<double(int index)> comparedTrace0;  // trace 0 of run 2's compared lap, band position
    std::function<void()> resetCompareArrays;  // the reference X pairs from trace 0, the delta trace cleared
    // Analysis views: the slip view's zones and circuit redrawn; the circuit-by-channel map redrawn.
    std::function<void()> redrawSlipView;
    std::function<void()> redrawChannelMap;
    // The cursors of the analysis views, the circuit maps and the video, at the cursor's sample.
    std::function<void()> moveViewCursors;
    std::function<void()> moveMapCursors;
};

extern GraphHooks graphHooks;

bool circuitLoaded();
bool circuitKnown();  // loaded or shown

}  // namespace graph
