// The way back from any comparison or analysis view to run 1 alone on the graph panel, and the Exit of
// the Split Lap panel that takes it.
#pragma once

namespace laps {

void restoreSingleRunView();
// Run 1's shown lap labelled as a single lap again: its plain label in navy, the compared label hidden.
void relabelRun1Lap();
// Run 1's lap list rebuilt from its lap table (laps, then the rows after them), sized, with the shown
// lap's entry current.
void fillRun1LapList();
// The data browser's selection back on run 1's cell; the remembered cells of both runs cleared.
void keepRun1BrowserCell();

int exitlapsplit(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

}  // namespace laps
