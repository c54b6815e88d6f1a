// The lap lists of the graph panel: run 1's list with its marks for the split comparison of two laps,
// run 2's list in a two-run compare, and the buttons that show them.
#pragma once

#include <string>

namespace laps {

// Run 1's entry at index i (position i + 1) marked as the reference (mark 1) or the compared lap (2).
std::string markedEntryText(int index, int mark);
// The plain texts of run 1's marked entries and of the entries after the laps given back.
void clearLapMarks();
// A pending marking ends as a compare starts: the compare's list takes its double clicks as picks.
void endLapMarking();

int sellap(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int sellap2(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int laplist(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int laplist2(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

}  // namespace laps
