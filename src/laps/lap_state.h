// State of the lap buttons, the lap lists and the lap display: the marks set in run 1's lap list, which
// list is shown, the lap label and time texts last written, and the cursor delta tool's on flag and plots
// (ended by every lap change).
#pragma once

#include <array>
#include <string>

#include "laps/lap_time_text.h"

namespace laps {

constexpr int kMaxSplits = 50;

struct LapNavState {
    int lapMarkState = 0;  // laps marked by right clicks in run 1's list: 0 none, 1 reference, 2 both
    int markedLap1 = 0;    // list positions (index + 1) of the reference and the compared lap
    int markedLap2 = 0;
    int lapListShown = 0;
    int lapList2Shown = 0;
    std::string lapLabelText;  // the label last composed ("3/12")
    std::string lapCountText;  // its count; the same-run compare composes its label with what is left here
    LapTimeTexts lapTimeText;  // minutes, seconds and milliseconds last formatted
    std::array<double, kMaxSplits> bestSplit = {};
    int splitLapPanel = 0;
};

struct DeltaToolState {
    int deltaActive = 0;
    int deltaBandPlot = 0;  // handles on the graph
    int deltaLinePlot = 0;
};

extern LapNavState nav;
extern DeltaToolState delta;

}  // namespace laps
