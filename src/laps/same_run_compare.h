// The same-run compare: a second lap of run 1 overlaid on the graph.
#pragma once

namespace laps {

// Ends the overlay: overlay and stage back to 0, then run 1's lap alone.
void endSameRunCompare();

}  // namespace laps
