// Strip edits of run 1 during one visit of the graph panel: a missed strip written into the run's words,
// the run decoded again and shown, and the words saved to its file, whole or not at all. Before the
// visit's first write the file as it stood stays on disk: as its ".old" backup when there is none yet
// (never written again), else as a copy beside it for the visit. Leaving the graph asks to keep the
// edits or to put the file back as the visit found it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/run.h"
#include "laps/strip_marks.h"

namespace laps {

struct StripEditState {
    int stripPanel = 0;
    int stripPanelOpen = 0;
    int dataFileEdited = 0;     // 1 while the run file holds edits of this visit not yet kept or undone
    std::string runBackupPath;  // the run file's ".old"
    StripRanges stripRange = {};
};

// The run edited in this visit, apart from whatever is loaded later: its file, its words as the file
// now holds them, their count, the layout they were decoded with, and what undo copies back.
struct EditedRun {
    bool active = false;  // an edit of this visit reached the files
    std::string dataFilePath;
    std::string restorePath;  // the ".old" made by this visit, or the visit's own copy
    bool visitCopy = false;   // restorePath is the visit's copy, removed when the visit ends
    std::vector<std::uint16_t> words;
    int rawWordCount = 0;
    core::DecodeLayout layout;
};

extern StripEditState stripEdit;
extern EditedRun editedRun;

enum class StripEditResult { Saved, Refused, NotSaved };

// Adds strip `stripNumber` (stripsNumber for an end of lap) just after run sample `p` of run 1, decodes
// and shows the run again and saves it. Every refusal and failure shows its message and leaves run 1,
// the screen and the files as they were.
StripEditResult addStripAt(int p, int stripNumber, int stripsNumber);

// The STRIP MODIFIER closed, if it is open.
void closeStripPanel();
// The message of a strip that cannot be written.
void showStripRefusal(StripWalkError error);

// Decodes run 1's words again as a load does; false, and the lap table as it was decoded, when the words
// give no run end or more entries than the lap list holds.
bool redecodeAfterStripEdit();
// The lap list, label, lap time and controls of the graph panel for the run as now decoded, the shown
// lap kept within the laps, then the lap replotted.
void showRedecodedRun();

// Keep or undo, for the edits of this visit.
void askSaveDataFile();
// The way out of the graph panel: the STRIP MODIFIER closed, keep or undo asked when edits are pending,
// the visit ended.
void settleStripEdits();

}  // namespace laps
