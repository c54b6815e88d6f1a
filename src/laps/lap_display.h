// What the graph panel shows of the lap on screen: its label and its time, and of the compared lap its
// time on the compare colour. Every change of the shown or compared lap ends in updateLapDisplay.
#pragma once

#include <functional>

namespace laps {

// The lap display that shows the lap named by the label (`showLap`), set by the run loading when it
// starts; until then a lap change replots the lap alone.
struct LapDisplayServices {
    std::function<void(int mode)> showLap;
};
extern LapDisplayServices lapDisplayServices;

// Run 1's lap curLap (0 counts as the out lap and becomes 1) into nav.lapTimeText.
void formatLapTime();
// Run 2's lap curLap2 into nav.lapTimeText; no position changes.
void formatLapTime2();

// After a lap change: mode 0 outside a two-run compare, 1 inside one (run 1's lap is then replotted as
// the reference, and the caller redraws the comparison). Writes the label and the lap time into their
// controls and replots the lap where the compare state asks for it.
void updateLapDisplay(int mode);

// The three lap-time texts into the main set (minutes, seconds, milliseconds) on a clear background.
void showMainLapTime();
// The lap label copied to the live replay panel; nothing while that panel is not loaded.
void copyLabelToLivePanel(const char* label);

}  // namespace laps
