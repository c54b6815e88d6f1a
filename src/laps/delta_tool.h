// The cursor delta tool: the DELTA button takes a reference at the cursor and marks it with a line on the
// lap graph; every later cursor move reads the same quantities at the cursor and keeps their differences
// from the reference, for the shown lap and, while a compared lap is overlaid, for that lap.
#pragma once

namespace laps {

// The DELTA button: a click takes (or moves) the reference, a right click shows its help.
int deltam(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

// The reference at the cursor's samples. overlay: a compared lap is overlaid; twoRun: it is run 2's.
void Get_Delta_Ref(int overlay, int twoRun);
// The reading at the cursor's samples and its differences from the reference.
void Get_Delta(int overlay, int twoRun);

// The tool is on: a reference is taken and followed.
bool deltaToolOn();

// Ends the tool: its flag 0, its band and reference line deleted from the lap graph, which is redrawn at
// once. Harmless when the tool is already off.
void endDeltaTool();

}  // namespace laps
