// The lap buttons of the graph panel: one lap back or forward for run 1, and during a two-run compare for
// run 2. Each starts from the lap label on the panel, never from a variable.
#pragma once

namespace laps {

// What every lap change does first: the Display Max and Min cycle restarts (resetMaxMin), its button
// follows the overlay unless zoomed, the auxiliary cursors hide and the delta tool ends.
void lapChangePreamble(bool resetMaxMin);

int lapm(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int lapp(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int lapm2(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int lapp2(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

// Run 1's lap `position` shown (one past the in lap shows the in lap): in a two-run compare as the
// reference, with run 2's lap redrawn over it.
void showRun1Lap(int position);
// Run 2's lap `position`: its label written and the comparison redrawn.
void showRun2Lap(int position);

}  // namespace laps
