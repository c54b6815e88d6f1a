// The delta section of the channel value table, the delta table below it and the placement of both
// tables beside the graph: the last steps of every refill of the channel value table, before the overlays.
#pragma once

namespace graph {

// The delta section and the value table's scroll bar; nothing while the delta tool is off.
void appendDeltaSection(int stage);
// Places the channel value table beside the graph.
void placeValueTable();
// Rebuilds and places the delta table.
void fillDeltaTable();

}  // namespace graph
