// Strip marks in a run's raw words: every frame ends with a status word whose bits 0-2 carry the strip
// code (0 none, 1-3 the sector strips S1-S3, 5 end of lap). These walks count the marks, find the sector
// strips of one lap and write a missed strip into the words, renumbering every later mark and keeping
// the frames in step with the logger's cycle. They touch no panel and no file.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/run.h"

namespace laps {

constexpr int kEndOfLapCode = 5;
constexpr int kMaxTimeWord = 65535;

// How the frames of a run follow each other, from its decode layout: a full frame (every slot) starts
// each cycle and every lap; the other frames of a cycle carry only the slots due at the base rate.
struct FrameLayout {
    int fullWords = 0;
    int shortWords = 0;
    int cycle = 1;     // frames in a cycle: 5 at 50 Hz with 10 Hz slots, else every frame is full
    int timeStep = 2;  // lap clock units (10 ms) from one frame to the next
    int span = 0;      // a new mark covers span - 1 frames after the cursor frame
};

// The frame layout of a run recorded at 50 Hz (slots at 50 and 10 Hz) or at 10 Hz, its status word the
// last word of every frame; nothing for any other layout.
std::optional<FrameLayout> stripFrameLayout(const core::DecodeLayout& layout);

struct StripRange {
    int first = 0;  // first sample of the strip's mark in the lap, 0 when the lap has none
    int end = 0;    // the first sample after the mark
};
using StripRanges = std::array<StripRange, 3>;  // S1, S2, S3

enum class StripWalkError {
    None,
    Layout,         // the run's rates are not a layout the walk knows
    Words,          // the words do not follow the frame layout, or the run has no end
    ZoneHoldsMark,  // the new mark would cover or touch an existing one, or pass the run's end
    LapTooLong,     // a lap's clock would pass what a time word holds
};

// The run's strips number, 1 + the highest sector code found (1-4), into `strips`, and the sector strips
// of lap `lap` (a lap list position) into `ranges`. The words are checked against the frame layout first.
StripWalkError countStrips(const core::Run& run, int lap, int& strips, StripRanges& ranges);

// Writes a new strip into the run's words just after frame `cursorSample`: `stripNumber` 1-3 for a
// sector strip, or stripsNumber for an end of lap; `stripsNumber` (1-4) is the number of strips a lap
// has. Every later mark is renumbered in the cycle 1, ..., stripsNumber - 1, end of lap; an end of lap
// that becomes a sector strip joins its two laps, a sector strip that becomes an end of lap splits its
// lap. The lap clock is counted again from each new or kept end of lap onward. Frames are deleted where
// the cycle needs it; rawWordCount then drops by as many words. On an error the words may be half
// written: the caller keeps a copy to put back.
StripWalkError writeStripMarker(core::Run& run, double cursorSample, int stripNumber, int stripsNumber);

// Whether `n` words read from a file (zeros after them) form a run of this layout: frames whose lap clock
// is 0 exactly where a lap starts, ending on three frames whose lap clock is 0.
bool wordsFollowLayout(const std::uint16_t* words, int n, const FrameLayout& layout);

// Deletes `count` words at `start`: the words after them move down and the freed words at the end of
// the run's words become 0.
void shiftdataps(core::Run& run, int start, int count);

}  // namespace laps
