// Strip edits: laps cut or joined by the user, kept or undone.
#pragma once

namespace laps {

// Asks whether to keep or undo the strip edits not yet confirmed, before the run leaves the graph.
void settleStripEdits();

}  // namespace laps
