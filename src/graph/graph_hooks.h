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
};

extern GraphHooks graphHooks;

bool circuitLoaded();
bool circuitKnown();  // loaded or shown

}  // namespace graph
